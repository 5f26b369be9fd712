#pragma once
// The proxy's first-in-first-out queue of SDK answers, its own lock. Push from any thread (the
// Java side answers from its own threads); Pop on the main thread, one per frame.

#include <deque>
#include <mutex>
#include <optional>

#include "sdk/Message.h"

namespace SDK {

class MessageQueue {
public:
    void Push(Message message);
    // The oldest message, or nullopt when empty.
    std::optional<Message> Pop();
    size_t Count() const;

private:
    mutable std::mutex mutex_;  // guards: messages_
    std::deque<Message> messages_;
};

}  // namespace SDK
