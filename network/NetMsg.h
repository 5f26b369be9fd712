#pragma once
// One received game-server message, queued by the network thread for the main thread: the
// header fields and a reader over the whole plain payload, positioned after the header.

#include <cstdint>
#include <memory>
#include <vector>

#include "network/ByteBuffer.h"

namespace GameLogic {

struct NetMsg {
    static constexpr int32_t HEARTBEAT_REPLY = 1001;

    int32_t msgId = 0;
    int32_t sid = 0;     // 0 for heartbeat replies
    int32_t result = 0;  // 0 marks an error reply
    std::shared_ptr<ByteBuffer> msg;

    NetMsg() = default;
    NetMsg(int32_t id, int32_t serial, int32_t resultFlag, std::shared_ptr<ByteBuffer> buffer)
        : msgId(id), sid(serial), result(resultFlag), msg(std::move(buffer)) {}

    // Reads the header of one plain payload: two skipped fields and the message id, then,
    // unless it is a heartbeat reply, sid and result. Throws ByteBuffer::EndOfData when the
    // payload is shorter than its header.
    static NetMsg Parse(std::vector<uint8_t> payload);
};

}  // namespace GameLogic
