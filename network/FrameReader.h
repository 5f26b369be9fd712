#pragma once
// Receive-side framing of the server-to-client stream: each frame is a 32-bit big-endian plain
// length L, then ceil(L/8)*8 bytes of ciphertext. Appended bytes are parsed while at least 7
// are unread; each complete frame is deciphered, cut to L bytes and handed on; the unread
// remainder (at most one partial frame) moves to the start of the buffer for the next read,
// so the buffer stays small however long the connection lives.
// A length below 0 or above MAX_FRAME_LENGTH cannot come from a sound server and would make
// the buffer grow without bound: Append throws FrameError and the connection ends.
// Used by one read chain at a time (the network thread).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "network/TEA.h"

namespace GameLogic {

class FrameReader {
public:
    static constexpr int32_t MAX_FRAME_LENGTH = 16 * 1024 * 1024;
    static constexpr size_t MIN_UNREAD = 7;

    struct FrameError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using PayloadHandler = std::function<void(std::vector<uint8_t> payload)>;

    // Appends `size` bytes and hands every complete frame's plain payload to `onPayload`, in
    // order. An exception from `onPayload` (or a FrameError) propagates; the buffer is then in
    // no defined state and the reader must be Reset before further use.
    void Append(const uint8_t* data, size_t size, const PayloadHandler& onPayload);
    void Reset();
    // Unparsed bytes waiting for the rest of their frame.
    size_t Buffered() const { return buffer_.size(); }

private:
    TEA crypto_;
    std::vector<uint8_t> buffer_;
};

}  // namespace GameLogic
