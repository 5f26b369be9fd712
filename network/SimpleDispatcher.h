#pragma once
// The dispatcher the socket client builds for handlers: an ordered list of callables taking
// the message's ByteBuffer. A handler reports failure by throwing (the script bindings wrap
// script functions so that a script error throws). Main thread only.

#include <memory>
#include <vector>

#include "network/IDispatcher.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class SimpleDispatcher : public IDispatcher {
public:
    using Handler = engine::CallablePtr;

    // Appends `handler` (one added twice is called twice).
    void AddHandler(Handler handler);
    // Removes the first handler equal to `handler` (same callable or same script function).
    void RemoveHandler(const Handler& handler);
    bool HasHandler(const Handler& handler) const;
    size_t HandlerCount() const { return processor.size(); }

    // True at once for null data or no handler. Otherwise calls every handler in order; on the
    // first failure logs "Failed to parse network message : <message>", skips the rest and
    // returns false.
    bool Process(const std::shared_ptr<ByteBuffer>& data) override;

private:
    static bool Same(const Handler& a, const Handler& b);
    std::vector<Handler> processor;
};

}  // namespace GameLogic
