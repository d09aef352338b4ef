// The slices walk and search by themselves: a big file is read over as many slices as it takes.
#include "grep/result_source.h"

namespace znl::grep {

namespace {

// Walks and searches on the caller's own thread. Each take either goes on with the file that is
// open or draws the next item from the walk. The half-read file lives in search_ and current_
// between calls, so after Waiting the next take resumes where the last one stopped.
class SerialSource : public ResultSource {
public:
    SerialSource(TreeWalk walk, const SearchOrder& order, LineMatcher* matcher)
        : walk_(std::move(walk)), work_(order.work) {
        if (matcher)
            search_.emplace(*matcher, order.firstOnly);
    }

    Take take(WalkResult& result, Clock::time_point deadline) override {
        for (;;) {
            if (search_ && search_->isOpen()) {
                // Steps before testing the clock, so even a call past its deadline moves on. The
                // last step must leave search_ closed, or the next take would not return to the
                // walk.
                while (search_->step(current_.outcome))
                    if (Clock::now() >= deadline)
                        return Take::Waiting;
                result = std::move(current_);
                return Take::Result;
            }
            if (!walk_.next(current_.item))
                return Take::End;
            // current_ was moved from or holds an older outcome, so each item starts with a new
            // one.
            current_.outcome = FileOutcome{};
            if (current_.item.kind == WalkItem::Kind::File) {
                if (work_ == FileWork::ListOnly)
                    listOnly(current_.item.text, current_.outcome);
                else if (work_ == FileWork::Search && search_ && search_->open(current_.item.text, current_.outcome))
                    continue; // read over the next steps
            }
            result = std::move(current_);
            return Take::Result;
        }
    }

private:
    TreeWalk walk_;
    FileWork work_;
    std::optional<FileSearch> search_;
    WalkResult current_;
};

} // namespace

std::unique_ptr<ResultSource> makeSerialSource(TreeWalk walk, const SearchOrder& order, LineMatcher* matcher) {
    return std::make_unique<SerialSource>(std::move(walk), order, matcher);
}

} // namespace znl::grep
