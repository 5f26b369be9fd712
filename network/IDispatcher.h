#pragma once
// A handler of received messages by id: Process returns true when the message was handled
// without failure. Main thread only.

#include <memory>

#include "network/ByteBuffer.h"

namespace GameLogic {

class IDispatcher {
public:
    virtual ~IDispatcher() = default;
    virtual bool Process(const std::shared_ptr<ByteBuffer>& data) = 0;
};

}  // namespace GameLogic
