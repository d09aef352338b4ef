// Worker threads that search the files ahead of the slices. The walk runs on a thread of its own
// and puts each item in a slot, in order; the workers take the file slots in that order, and the
// slices hand the slots over from the front as they are done, so the results come in the order a
// single thread would give them.
#include "grep/result_source.h"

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

class ThreadedSource : public ResultSource {
public:
    ThreadedSource(TreeWalk walk, const SearchOrder& order, const RegexFunctions& regex, unsigned workers)
        : walk_(std::move(walk)), order_(order) {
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
                roomAvailable_.notify_one();
                return Take::Result;
            }
            if (slots_.empty() && walkDone_)
                return Take::End;
            waitingForFront_ = true;
            const bool timedOut = slotDone_.wait_until(lock, deadline) == std::cv_status::timeout;
            waitingForFront_ = false;
            if (timedOut && !(!slots_.empty() && slots_.front()->done) && !(slots_.empty() && walkDone_))
                return Take::Waiting;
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

    /// Puts the walk's items in slots, a batch at a time: each hand-over wakes threads, which
    /// costs more than walking a few more entries.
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
            const bool frontDone = !slots_.empty() && slots_.front()->done;
            if (!more || stopping_)
                walkDone_ = true;
            const bool wakeSlices = waitingForFront_ && (frontDone || walkDone_);
            lock.unlock();
            workAvailable_.notify_all();
            if (wakeSlices)
                slotDone_.notify_one();
            if (!more || stopping_)
                return;
        }
    }

    /// The next file slot nobody works on, or null once the walk is done or the search stops.
    Slot* claim() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_)
                return nullptr;
            if (claimed_ < front_)
                claimed_ = front_;
            while (claimed_ < front_ + slots_.size() &&
                   slots_[static_cast<std::size_t>(claimed_ - front_)]->result.item.kind != WalkItem::Kind::File)
                ++claimed_;
            if (claimed_ < front_ + slots_.size())
                return slots_[static_cast<std::size_t>(claimed_++ - front_)].get();
            if (walkDone_)
                return nullptr;
            workAvailable_.wait(lock);
        }
    }

    void work(unsigned index) {
        std::optional<FileSearch> search;
        if (order_.work == FileWork::Search)
            search.emplace(*matchers_[index], order_.firstOnly);
        while (Slot* slot = claim()) {
            WalkResult& result = slot->result;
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
            bool wakeSlices = false;
            {
                const std::lock_guard lock(mutex_);
                slot->done = true;
                // Only the front slot lets the slices go on.
                wakeSlices = waitingForFront_ && slots_.front().get() == slot;
            }
            if (wakeSlices)
                slotDone_.notify_one();
        }
    }

    TreeWalk walk_; ///< the walker thread's alone
    SearchOrder order_;
    std::vector<std::unique_ptr<LineMatcher>> matchers_; ///< one per worker

    std::mutex mutex_;
    std::condition_variable workAvailable_; ///< a file slot was added, or the walk is done
    std::condition_variable slotDone_;      ///< a slot became done, or the walk is done
    std::condition_variable roomAvailable_; ///< the slices took a slot
    std::deque<std::unique_ptr<Slot>> slots_; ///< a slot stays in place while a worker fills it
    std::uint64_t front_ = 0;   ///< the walk's number of the first slot
    std::uint64_t claimed_ = 0; ///< the walk's number of the next slot a worker may take
    bool walkDone_ = false;
    bool waitingForFront_ = false; ///< the slices wait for the front slot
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
