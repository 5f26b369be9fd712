/*
 * Keeps a packed RGB image and converts between its top-first rows and the bottom-left screen
 * coordinates of the pixel calls. Both constructor and Reset size the buffer, then paint it
 * through Fill. Channels pass through ToByte on the way in, and Contains guards single-pixel
 * access.
 */
#include "platform/engine/FrameBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameBuffer::FrameBuffer(int width, int height, Color fill) { Reset(width, height, fill); }

void FrameBuffer::Reset(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Widened to size_t before multiplying, so a large width times height does not overflow int.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * BYTES_PER_PIXEL, 0);
    Fill(fill);
}

void FrameBuffer::Fill(Color fill) {
    const uint8_t rgb[BYTES_PER_PIXEL] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b)};
    for (size_t i = 0; i < pixels_.size(); i += BYTES_PER_PIXEL) std::copy(rgb, rgb + BYTES_PER_PIXEL, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
}

Color FrameBuffer::GetPixel(int x, int y) const {
    if (!Contains(x, y, 1, 1)) return Color::clear();
    // Flips y: in a 4x3 image, (1, 0) is row 2 from the top, byte 2 * 4 * 3 + 3 = 27.
    const uint8_t* p = RowFromTop(height_ - 1 - y) + static_cast<size_t>(x) * BYTES_PER_PIXEL;
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

void FrameBuffer::SetPixel(int x, int y, Color color) {
    if (!Contains(x, y, 1, 1)) return;
    uint8_t* p = MutableRowFromTop(height_ - 1 - y) + static_cast<size_t>(x) * BYTES_PER_PIXEL;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
}

bool FrameBuffer::Contains(int x, int y, int width, int height) const {
    // Compared in 64 bits so that x + width cannot overflow.
    return width > 0 && height > 0 && x >= 0 && y >= 0 && int64_t{x} + width <= width_ && int64_t{y} + height <= height_;
}

uint8_t FrameBuffer::ToByte(float channel) {
    if (!(channel > 0)) return 0;  // also NaN
    if (channel >= 1) return 255;
    // Halves round up: 0.5 gives 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace engine
