/*
 * Collects received bytes and cuts them into frames, deciphering each complete one and passing it
 * on before looking at the next.
 */
#include "network/FrameReader.h"

#include <string>

namespace GameLogic {

void FrameReader::Append(const uint8_t* data, size_t size, const PayloadHandler& onPayload) {
    buffer_.insert(buffer_.end(), data, data + size);
    size_t at = 0;
    while (buffer_.size() - at >= MIN_UNREAD) {
        const int32_t length = TEA::byteToInt(buffer_, at);
        if (length < 0 || length > MAX_FRAME_LENGTH)
            throw FrameError("frame length " + std::to_string(length) + " out of range (0.." +
                             std::to_string(MAX_FRAME_LENGTH) + ")");
        // Rounds up to whole 8-byte blocks: a length of 13 gives 16, so the frame takes 20 bytes
        // with its prefix, and a length of 8 stays 8.
        const size_t padded = (static_cast<size_t>(length) + 7) / 8 * 8;
        // Subtracting 4 cannot wrap because the loop condition guarantees at least 7 unread bytes.
        if (buffer_.size() - at - 4 < padded) break;  // the rest of this frame is still to come
        const auto body = buffer_.begin() + static_cast<std::ptrdiff_t>(at + 4);
        std::vector<uint8_t> frame(body, body + static_cast<std::ptrdiff_t>(padded));
        at += 4 + padded;
        onPayload(std::move(crypto_.Decode(frame, static_cast<size_t>(length))));
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
}

void FrameReader::Reset() {
    buffer_.clear();
    buffer_.shrink_to_fit();
}

}  // namespace GameLogic
