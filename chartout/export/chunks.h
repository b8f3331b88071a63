#pragma once
// Formats systems on worker threads, a chunk of systems at a time, and hands each chunk's
// text back on the caller's thread in sector order. Formatting is most of a big CSV or JSON
// Lines export; the reading stays on the caller's thread and the writing on the file's.
// At most a few chunks are in flight, so memory stays flat whatever the sector's size.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "chartout/export/sector_walk.h"

namespace chartout {

template <typename Text>
class ChunkPipeline {
public:
    // format: appends the text of systems[0..count) to a Text (runs on a worker; must not
    // touch shared state). deliver: takes one chunk's text, in order, on the caller's thread.
    using Format = std::function<void(const WalkedSystem* systems, size_t count, Text& out)>;
    using Deliver = std::function<void(Text& text)>;

    ChunkPipeline(Format format, Deliver deliver, int workers, size_t chunkSystems = 256)
        : format_(std::move(format)), deliver_(std::move(deliver)), chunkSystems_(chunkSystems) {
        workers = std::max(workers, 1);
        maxInFlight_ = static_cast<size_t>(2 * workers + 1);
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }
    ~ChunkPipeline() { stop(); }
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // Copies the system into the chunk being filled; a full chunk goes to the workers.
    void add(const WalkedSystem& s) {
        if (!filling_) filling_ = takeChunk();
        Chunk& c = *filling_;
        if (c.used == c.systems.size()) c.systems.emplace_back(s);
        else c.systems[c.used] = s;  // assignment keeps the vectors' capacity
        if (++c.used == chunkSystems_) submit();
    }

    // Formats what is left and delivers every chunk; the workers stay for more.
    void drain() {
        if (filling_ && filling_->used) submit();
        std::unique_lock lock(m_);
        while (!inFlight_.empty()) deliverFront(lock);
    }

private:
    struct Chunk {
        std::vector<WalkedSystem> systems;
        size_t used = 0;
        Text text;
        bool started = false, done = false;
        std::exception_ptr error;
    };

    std::unique_ptr<Chunk> takeChunk() {
        std::lock_guard lock(m_);
        if (spare_.empty()) return std::make_unique<Chunk>();
        auto c = std::move(spare_.back());
        spare_.pop_back();
        return c;
    }

    void submit() {
        std::unique_lock lock(m_);
        inFlight_.push_back(std::move(filling_));
        cv_.notify_all();
        // Deliver what is finished; wait only when the queue is full.
        while (!inFlight_.empty() && (inFlight_.front()->done || inFlight_.size() >= maxInFlight_))
            deliverFront(lock);
    }

    // Waits for the oldest chunk, hands its text out (unlocked) and keeps the chunk for reuse.
    void deliverFront(std::unique_lock<std::mutex>& lock) {
        cv_.wait(lock, [&] { return inFlight_.front()->done; });
        std::unique_ptr<Chunk> c = std::move(inFlight_.front());
        inFlight_.pop_front();
        lock.unlock();
        if (c->error) std::rethrow_exception(c->error);
        deliver_(c->text);
        c->used = 0;
        c->started = c->done = false;
        lock.lock();
        spare_.push_back(std::move(c));
    }

    void work() {
        std::unique_lock lock(m_);
        while (true) {
            Chunk* next = nullptr;
            cv_.wait(lock, [&] {
                if (stopping_) return true;
                for (auto& c : inFlight_)
                    if (!c->started) {
                        next = c.get();
                        return true;
                    }
                return false;
            });
            if (!next) return;
            next->started = true;
            lock.unlock();
            try {
                format_(next->systems.data(), next->used, next->text);
            } catch (...) {
                next->error = std::current_exception();
            }
            lock.lock();
            next->done = true;
            cv_.notify_all();
        }
    }

    void stop() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }

    Format format_;
    Deliver deliver_;
    size_t chunkSystems_;
    size_t maxInFlight_ = 1;
    std::unique_ptr<Chunk> filling_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::unique_ptr<Chunk>> inFlight_;  // in sector order
    std::vector<std::unique_ptr<Chunk>> spare_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Workers for formatting: the machine's cores, at most two (the caller reads and a file
// thread writes beside them).
inline int FormatWorkers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u)); }

}  // namespace chartout
