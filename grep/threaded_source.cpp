// Worker threads that search the files ahead of the slices. The walk runs on a thread of its own
// and puts each item in a slot, in order; the workers take the file slots in that order, and the
// slices hand the slots over from the front as they are done, so the results come in the order a
// single thread would give them.
//
// Handing work from thread to thread costs more than searching a small file, so everything goes
// in batches: the walk hands over a few dozen items at a time, a worker takes several files at
// once, and the slices look at the front every fraction of a millisecond instead of being woken
// for each file.
#include "grep/result_source.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace znl::grep {

namespace {

/// How far the walk may run ahead of the slices, in items: enough to keep every worker busy
/// behind one big file, few enough that a cancelled search has little to throw away.
constexpr std::size_t kWindow = 4096;
/// How many items the walk gathers before it hands them over.
constexpr std::size_t kWalkBatch = 64;
/// The most files a worker takes at once; fewer when few are waiting, so that all have work.
constexpr std::size_t kClaimBatch = 16;
/// How often the slices look whether the front slot is done while they wait for it.
constexpr std::chrono::microseconds kFrontPoll{500};

class ThreadedSource : public ResultSource {
public:
    ThreadedSource(TreeWalk walk, const SearchOrder& order, const RegexFunctions& regex, unsigned workers)
        : walk_(std::move(walk)), order_(order), workerCount_(workers) {
        if (order.work == FileWork::Search)
            for (unsigned i = 0; i < workers; ++i)
                matchers_.push_back(std::make_unique<LineMatcher>(regex, order.pattern));
        try {
            walker_ = std::thread([this] { walkAhead(); });
            for (unsigned i = 0; i < workers; ++i)
                workers_.emplace_back([this, i] { work(i); });
        } catch (...) {
            stop();
            throw;
        }
    }

    ~ThreadedSource() override { stop(); }

    Take take(WalkResult& result, Clock::time_point deadline) override {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!slots_.empty() && slots_.front()->done) {
                result = std::move(slots_.front()->result);
                slots_.pop_front();
                ++front_;
                if (slots_.size() == kWindow - 1)
                    roomAvailable_.notify_one();
                return Take::Result;
            }
            if (slots_.empty() && walkDone_)
                return Take::End;
            const auto now = Clock::now();
            if (now >= deadline)
                return Take::Waiting;
            walkEnded_.wait_until(lock, std::min(deadline, now + kFrontPoll));
        }
    }

private:
    struct Slot {
        WalkResult result;
        bool done = false;
    };

    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        workAvailable_.notify_all();
        roomAvailable_.notify_all();
        if (walker_.joinable())
            walker_.join();
        for (std::thread& worker : workers_)
            if (worker.joinable())
                worker.join();
        workers_.clear();
    }

    void walkAhead() {
        std::vector<WalkItem> batch;
        for (;;) {
            bool more = true;
            batch.clear();
            while (batch.size() < kWalkBatch && !stopping_ && (more = walk_.next(batch.emplace_back())))
                if (batch.back().kind == WalkItem::Kind::Text)
                    break; // a directory that could not be read shows as soon as it is met
            if (!more)
                batch.pop_back();
            std::unique_lock lock(mutex_);
            roomAvailable_.wait(lock, [this] { return stopping_ || slots_.size() < kWindow; });
            for (WalkItem& item : batch) {
                auto slot = std::make_unique<Slot>();
                slot->done = item.kind != WalkItem::Kind::File;
                slot->result.item = std::move(item);
                slots_.push_back(std::move(slot));
            }
            const bool ended = !more || stopping_;
            walkDone_ = walkDone_ || ended;
            lock.unlock();
            workAvailable_.notify_all();
            if (ended) {
                walkEnded_.notify_all();
                return;
            }
        }
    }

    /// The next file slots nobody works on, in the walk's order; none once the walk is done or
    /// the search stops.
    void claim(std::vector<Slot*>& claimed) {
        claimed.clear();
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_)
                return;
            claimed_ = std::max(claimed_, front_);
            const std::size_t waiting = front_ + slots_.size() - claimed_;
            const std::size_t share = std::clamp<std::size_t>(waiting / (2 * workerCount_ + 1), 1, kClaimBatch);
            while (claimed_ < front_ + slots_.size() && claimed.size() < share) {
                Slot* slot = slots_[static_cast<std::size_t>(claimed_++ - front_)].get();
                if (slot->result.item.kind == WalkItem::Kind::File)
                    claimed.push_back(slot);
            }
            if (!claimed.empty() || walkDone_)
                return;
            workAvailable_.wait(lock);
        }
    }

    void work(unsigned index) {
        std::optional<FileSearch> search;
        if (order_.work == FileWork::Search)
            search.emplace(*matchers_[index], order_.firstOnly);
        std::vector<Slot*> claimed;
        for (claim(claimed); !claimed.empty(); claim(claimed)) {
            for (Slot* slot : claimed)
                searchFile(search, slot->result);
            const std::lock_guard lock(mutex_);
            for (Slot* slot : claimed)
                slot->done = true;
        }
    }

    void searchFile(std::optional<FileSearch>& search, WalkResult& result) {
        try {
            if (order_.work == FileWork::ListOnly)
                listOnly(result.item.text, result.outcome);
            else if (search && search->open(result.item.text, result.outcome))
                while (!stopping_.load(std::memory_order_relaxed) && search->step(result.outcome)) {
                }
        } catch (...) {
            result.outcome.found.clear();
            result.outcome.error = ENOMEM;
        }
        if (search)
            search->close();
    }

    TreeWalk walk_; ///< the walker thread's alone
    SearchOrder order_;
    const std::size_t workerCount_;
    std::vector<std::unique_ptr<LineMatcher>> matchers_; ///< one per worker

    std::mutex mutex_;
    std::condition_variable workAvailable_; ///< file slots were added, or the walk is done
    std::condition_variable walkEnded_;     ///< the walk is done: the slices need not wait any more
    std::condition_variable roomAvailable_; ///< the slices took a slot from a full window
    std::deque<std::unique_ptr<Slot>> slots_; ///< a slot stays in place while a worker fills it
    std::uint64_t front_ = 0;   ///< the walk's number of the first slot
    std::uint64_t claimed_ = 0; ///< the walk's number of the next slot a worker may take
    bool walkDone_ = false;
    std::atomic<bool> stopping_ = false;

    std::thread walker_;
    std::vector<std::thread> workers_;
};

} // namespace

std::unique_ptr<ResultSource> makeThreadedSource(TreeWalk walk, const SearchOrder& order,
                                                 const RegexFunctions& regex, unsigned workers) {
    return std::make_unique<ThreadedSource>(std::move(walk), order, regex, workers);
}

} // namespace znl::grep
