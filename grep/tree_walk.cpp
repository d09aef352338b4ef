// Masks resolved against the session's directory, directories read one at a time, depth first.
#include "grep/tree_walk.h"

#include "grep/directory_listing.h"
#include "grep/result_texts.h"
#include "platform/core/paths.h"

#include <cctype>
#include <string_view>

namespace znl::grep {

// Feeds a search its items through a queue: next() hands out the front and calls advance() only
// while the queue is empty. Each advance() takes one step: a new mask from the filter text, one
// more subdirectory, or the end of the current mask. readInto() turns a directory's listing into
// queued items and, when recursing, a new level on the stack.
TreeWalk::TreeWalk(std::string directory, std::string filters, bool recurse)
    : directory_(std::move(directory)), filters_(std::move(filters)), recurse_(recurse) {}

bool TreeWalk::next(WalkItem& item) {
    // A loop, since a step may succeed and queue nothing, as when a directory has no matching
    // file.
    while (pending_.empty())
        if (!advance())
            return false;
    item = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

bool TreeWalk::advance() {
    if (!maskActive_)
        return takeNextMask();
    while (!stack_.empty()) {
        Level& top = stack_.back();
        if (top.next < top.subdirectories.size()) {
            // readInto() may grow stack_ and leave `top` dangling, so the index moves on and the
            // path is built before the call.
            readInto(joinPath(top.path, top.subdirectories[top.next++]));
            return true;
        }
        stack_.pop_back();
    }
    maskActive_ = false;
    return true;
}

bool TreeWalk::takeNextMask() {
    const std::string_view filters = filters_;
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t start = filterCursor_;
    while (start < filters.size() && isSpace(filters[start]))
        ++start;
    if (start >= filters.size())
        return false;
    std::size_t end = start;
    while (end < filters.size() && !isSpace(filters[end]))
        ++end;
    // With "*.c *.h" the first call stops at 3; the second skips the blank and takes 4 to 7.
    filterCursor_ = end;
    const std::string mask(filters.substr(start, end - start));

    // The mask counts from the session's directory; ".." and links are resolved as a change of
    // directory would resolve them.
    const std::string joined = mask[0] == '/' ? mask : joinPath(directory_, mask);
    const std::string maskPath = fullPath(joined).value_or(joined);
    pending_.push_back(WalkItem{WalkItem::Kind::Text, kSeparatorText});
    pending_.push_back(WalkItem{WalkItem::Kind::Text, maskLine(maskPath)});
    pending_.push_back(WalkItem{WalkItem::Kind::Text, kSeparatorText});

    const std::size_t slash = maskPath.rfind('/');
    const std::string maskDirectory = slash == 0 || slash == std::string::npos ? "/" : maskPath.substr(0, slash);
    maskName_ = slash == std::string::npos ? maskPath : maskPath.substr(slash + 1);
    maskActive_ = true;
    readInto(maskDirectory);
    return true;
}

void TreeWalk::readInto(const std::string& directory) {
    DirectoryContents contents = readDirectory(directory, maskName_);
    for (const std::string& name : contents.files)
        pending_.push_back(WalkItem{WalkItem::Kind::File, joinPath(directory, name)});
    if (contents.error != 0)
        pending_.push_back(WalkItem{WalkItem::Kind::Text, readErrorLine(directory, contents.error)});
    if (recurse_ && !contents.subdirectories.empty())
        stack_.push_back(Level{directory, std::move(contents.subdirectories), 0});
}

} // namespace znl::grep
