/*
 * Turns a payload into a message by reading its big-endian header in order, leaving the reader at
 * the body.
 */
#include "network/NetMsg.h"

namespace GameLogic {

NetMsg NetMsg::Parse(std::vector<uint8_t> payload) {
    auto buffer = std::make_shared<ByteBuffer>(std::move(payload));
    buffer->ReadIntToByte();
    buffer->ReadIntToByte();
    const int32_t msgId = buffer->ReadIntToByte();
    // Stops early because the next two reads would consume body bytes or run past the end.
    if (msgId == HEARTBEAT_REPLY) return NetMsg(msgId, 0, 0, std::move(buffer));
    const int32_t sid = buffer->ReadIntToByte();
    const int32_t result = buffer->ReadIntToByte();
    return NetMsg(msgId, sid, result, std::move(buffer));
}

}  // namespace GameLogic
