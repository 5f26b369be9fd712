/*
 * Pending operations sit in one static list. AdvanceAll takes the whole list, advances each
 * unfinished operation and puts back those still not done, while Finish sets done_ and runs the
 * waiting callbacks.
 */
#include "platform/engine/AsyncOperation.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<AsyncOperation>>& Tracked() {
    static std::vector<std::shared_ptr<AsyncOperation>> ops;
    return ops;
}
}  // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    completed_.push_back(std::move(callback));
}

void AsyncOperation::Finish() {
    if (done_) return;
    done_ = true;
    // Moved out before running: with done_ already set, a callback that calls OnCompleted is
    // answered at once and cannot grow the vector being iterated.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& cb : callbacks) cb(*this);
}

void AsyncOperation::Track(std::shared_ptr<AsyncOperation> op) {
    if (op && !op->done_) Tracked().push_back(std::move(op));
}

void AsyncOperation::AdvanceAll() {
    // Operations tracked while advancing start on the next frame.
    auto current = std::move(Tracked());
    Tracked().clear();
    for (auto& op : current) {
        if (!op->done_) op->Advance();
    }
    // Survivors are queued behind operations tracked during this pass, so the order of advancing
    // can change between frames.
    for (auto& op : current) {
        if (!op->done_) Tracked().push_back(std::move(op));
    }
}

size_t AsyncOperation::PendingCount() { return Tracked().size(); }

void AsyncOperation::ClearAll() { Tracked().clear(); }

}  // namespace engine
