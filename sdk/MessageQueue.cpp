/*
 * Keeps messages in a deque behind one mutex: Push adds at the back, Pop takes from the front, and
 * each method holds the lock until it returns.
 */
#include "sdk/MessageQueue.h"

namespace SDK {

void MessageQueue::Push(Message message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

std::optional<Message> MessageQueue::Pop() {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return std::nullopt;
    Message oldest = std::move(messages_.front());
    messages_.pop_front();
    return oldest;
}

size_t MessageQueue::Count() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

}  // namespace SDK
