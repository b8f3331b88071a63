#pragma once
// An ordered parallel map: the caller hands out items in order, worker threads each take whole
// items of their own, and the caller gets them back in the order it handed them out.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// `work` runs on the workers, one item to a worker, side by side. `inOrder` (may be empty)
// runs after it once per item, in the order handed out and never two at once, on whichever
// worker finishes the item it waits for: for the cheap steps that need every earlier item's
// outcome. A worker never waits for a peer; only the caller waits, for the oldest item, and
// only when all `depth` slots are taken.
//
// An exception from a step is rethrown from push() or finish() in the item's turn, once, in
// place of delivering that item. cancel() (and the destructor) lets the workers finish the items
// they hold and take no other; finish() then delivers exactly the items worked.
template <typename Item>
class OrderedMap {
public:
    using Step = std::function<void(Item&)>;

    OrderedMap(int workers, size_t depth, Step work, Step inOrder = {})
        : slots_(std::max<size_t>(depth, 1)), work_(std::move(work)), inOrder_(std::move(inOrder)) {
        if (workers < 1) throw std::invalid_argument("an ordered map needs a worker");
        for (int w = 0; w < workers; ++w) workers_.emplace_back([this] { run(); });
    }
    ~OrderedMap() {
        cancel();
        for (std::thread& t : workers_) t.join();
    }
    OrderedMap(const OrderedMap&) = delete;
    OrderedMap& operator=(const OrderedMap&) = delete;

    // The item to fill before the next push(), on the caller's thread; it keeps what it held the
    // last time round, so buffers inside it are reused.
    Item& next() { return slots_[handed_ % slots_.size()].item; }

    // Hands next() to the workers and delivers the finished items, in order, to deliver(item).
    // Waits only when every slot is in use, and then until half of them are done, so the caller
    // wakes once for many items.
    template <typename Deliver>
    void push(Deliver&& deliver) {
        {
            const std::lock_guard lock(mutex_);
            slots_[handed_ % slots_.size()].state = State::Handed;
            ++handed_;
            if (idle_ > 0) wake_.notify_one();
        }
        deliverDone(deliver, false);
    }

    // Delivers every item handed out (after cancel(): every item worked).
    template <typename Deliver>
    void finish(Deliver&& deliver) {
        deliverDone(deliver, true);
    }

    void cancel() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
    }

private:
    enum class State { Free, Handed, Worked, Done };
    struct Slot {
        Item item{};
        State state = State::Free;
        std::exception_ptr error;
    };

    Slot& slot(uint64_t k) { return slots_[k % slots_.size()]; }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [&] { return stop_ || taken_ < handed_; });
            --idle_;
            if (stop_) return;
            Slot& s = slot(taken_++);
            lock.unlock();
            try {
                work_(s.item);
            } catch (...) {
                s.error = std::current_exception();
            }
            lock.lock();
            s.state = State::Worked;
            if (!ordering_) order(lock);
        }
    }

    // Takes the in-order step for every worked item whose turn has come; one worker at a time.
    void order(std::unique_lock<std::mutex>& lock) {
        ordering_ = true;
        bool advanced = false;
        while (ordered_ < taken_ && slot(ordered_).state == State::Worked) {
            Slot& s = slot(ordered_);
            if (inOrder_ && !s.error) {
                lock.unlock();
                try {
                    inOrder_(s.item);
                } catch (...) {
                    s.error = std::current_exception();
                }
                lock.lock();
            }
            s.state = State::Done;
            ++ordered_;
            advanced = true;
        }
        ordering_ = false;
        if (advanced && waiting_ && enoughDone()) ready_.notify_one();
    }

    // What the waiting caller waits for (with mutex_ held).
    bool enoughDone() const {
        if (stop_ && ordered_ == taken_) return true;
        if (ordered_ == handed_) return true;
        return ordered_ - delivered_ >= want_;
    }

    template <typename Deliver>
    void deliverDone(Deliver& deliver, bool all) {
        for (;;) {
            std::unique_lock lock(mutex_);
            if (delivered_ == handed_) return;
            if (slot(delivered_).state != State::Done) {
                const bool full = handed_ - delivered_ >= slots_.size();
                if (!full && !all) return;
                if (stop_ && ordered_ == taken_) return;  // cancelled: nothing else will be worked
                want_ = all ? 1 : std::max<uint64_t>(1, slots_.size() / 2);
                waiting_ = true;
                ready_.wait(lock, [&] { return enoughDone(); });
                waiting_ = false;
                if (slot(delivered_).state != State::Done) return;
            }
            Slot& s = slot(delivered_);
            lock.unlock();
            // Given back whatever happens in deliver, so nothing is delivered twice.
            struct Release {
                OrderedMap& map;
                Slot& s;
                ~Release() {
                    const std::lock_guard lock(map.mutex_);
                    s.state = State::Free;
                    ++map.delivered_;
                }
            } release{*this, s};
            if (s.error) std::rethrow_exception(std::exchange(s.error, nullptr));
            deliver(s.item);
        }
    }

    std::vector<Slot> slots_;
    Step work_;
    Step inOrder_;
    std::mutex mutex_;
    std::condition_variable wake_;   // an item for the workers, or the end
    std::condition_variable ready_;  // enough items done for the caller
    // Items handed out, taken by a worker, through the in-order step, and given back; guarded
    // by mutex_ (handed_ and delivered_ are changed by the caller only).
    uint64_t handed_ = 0, taken_ = 0, ordered_ = 0, delivered_ = 0;
    uint64_t want_ = 1;
    int idle_ = 0;
    bool ordering_ = false;
    bool waiting_ = false;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};
