/*
 * Passes one message to a list of handlers in the order they were added, stopping at the first
 * that throws.
 */
#include "network/SimpleDispatcher.h"

#include <algorithm>
#include <exception>

#include "app/BaseLogger.h"

namespace GameLogic {

bool SimpleDispatcher::Same(const Handler& a, const Handler& b) {
    if (a == b) return true;
    // Two separate handles to the same script function are different pointers, so Equals decides;
    // this lets a script remove a handler through a fresh handle.
    return a && b && a->Equals(*b);
}

void SimpleDispatcher::AddHandler(Handler handler) {
    if (handler) processor.push_back(std::move(handler));
}

void SimpleDispatcher::RemoveHandler(const Handler& handler) {
    auto found = std::find_if(processor.begin(), processor.end(), [&](const Handler& h) { return Same(h, handler); });
    if (found != processor.end()) processor.erase(found);
}

bool SimpleDispatcher::HasHandler(const Handler& handler) const {
    return std::any_of(processor.begin(), processor.end(), [&](const Handler& h) { return Same(h, handler); });
}

bool SimpleDispatcher::Process(const std::shared_ptr<ByteBuffer>& data) {
    if (!data || processor.empty()) return true;
    // A copy: a handler may add or remove handlers of this very list.
    const std::vector<Handler> handlers = processor;
    // Walking the copy means a handler removed during this message is still called for it, and one
    // added waits for the next.
    for (const Handler& handler : handlers) {
        try {
            handler->Call({engine::Value::FromObject(data)});
        } catch (const std::exception& e) {
            GameCore::BaseLogger::LogErrorFormat("Failed to parse network message : {0}", {engine::Value(e.what())});
            return false;
        }
    }
    return true;
}

}  // namespace GameLogic
