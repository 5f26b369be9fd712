// libFuzzer target: an arbitrary byte stream, cut into reads of arbitrary sizes, through the
// receive-side framing and header parsing. Nothing may crash; a bad length must end the
// stream with FrameError, a short payload with EndOfData; the buffer never holds more than
// one frame's worth.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "network/FrameReader.h"
#include "network/NetMsg.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GameLogic::TEA::SetKey({0x1234, -5678, static_cast<int32_t>(0x9ABCDEF0), 42});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using GameLogic::FrameReader;
    FrameReader reader;
    size_t at = 0;
    while (at < size) {
        // Each read: one byte giving its size (1..256), then that many bytes of the stream.
        const size_t want = size_t{data[at]} + 1;
        ++at;
        const size_t take = std::min(want, size - at);
        try {
            reader.Append(data + at, take, [](std::vector<uint8_t> payload) {
                try {
                    auto msg = GameLogic::NetMsg::Parse(std::move(payload));
                    if (msg.msg->Remaining() > 0) msg.msg->DataByte();
                } catch (const GameLogic::ByteBuffer::EndOfData&) {
                }
            });
        } catch (const FrameReader::FrameError&) {
            reader.Reset();
        }
        if (reader.Buffered() > static_cast<size_t>(FrameReader::MAX_FRAME_LENGTH) + 12 + 256) std::abort();
        at += take;
    }
    return 0;
}
