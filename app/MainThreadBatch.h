#pragma once
// A typed hand-over from worker threads to the main thread for hot paths (download
// completions, socket messages, SDK answers): workers post plain records, and once per frame
// the thread manager gives the whole batch to one handler. Records are moved into a vector
// that is swapped with the main thread's under a short lock, so in steady state posting
// allocates nothing per item (unlike a std::function per callback).
//
// Threads: Post, PostAll and Discard from any thread; Drain (the thread manager's frame) on
// the main thread. Records posted by one thread reach the handler in their order; the handler
// runs with no lock held and may post again (those records come on the next frame).

#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/MainThreadDrain.h"
#include "platform/engine/Debug.h"

namespace GameCore {

template <class Record>
class MainThreadBatch final : public MainThreadDrain {
public:
    using Handler = std::function<void(std::span<Record>)>;

    explicit MainThreadBatch(Handler handler) : handler_(std::move(handler)) {}

    void Post(Record record) {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(record));
    }

    // Posts a run of records under one lock.
    template <class Iterator>
    void PostAll(Iterator first, Iterator last) {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.insert(queued_.end(), std::make_move_iterator(first), std::make_move_iterator(last));
    }

    // Drops every record not yet taken by a frame.
    void Discard() {
        std::vector<Record> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dropped.swap(queued_);
        }
        // Destroyed outside the lock: a record's destructor may post again.
    }

    // A handler that throws is logged; the batch is spent either way.
    void Drain() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queued_.empty()) return;
            taken_.swap(queued_);
        }
        try {
            if (handler_) handler_(std::span<Record>(taken_));
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("MainThreadBatch: handler threw: ") + e.what());
        } catch (...) {
            engine::Debug::LogException("MainThreadBatch: handler threw a non-standard exception");
        }
        // Cleared but kept: its capacity becomes the workers' next queue at the next swap.
        taken_.clear();
    }

private:
    std::mutex mutex_;  // guards: queued_
    std::vector<Record> queued_;
    std::vector<Record> taken_;  // main thread only
    Handler handler_;
};

}  // namespace GameCore
