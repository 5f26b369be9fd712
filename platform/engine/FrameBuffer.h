#pragma once
// An RGB image of 8 bits per channel: the model of what the screen shows. Rows are stored top row
// first (as PNG and drawing libraries keep them); GetPixel/SetPixel take screen coordinates
// (origin bottom-left, as Input's pointer positions). Plain value; one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"

namespace engine {

class FrameBuffer {
public:
    static constexpr int BYTES_PER_PIXEL = 3;

    FrameBuffer() = default;
    // Negative sizes count as 0. Every pixel starts as `fill`.
    FrameBuffer(int width, int height, Color fill = Color::black());

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 3 bytes, row by row from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // The first byte of a row counted from the top (0 <= row < height).
    const uint8_t* RowFromTop(int row) const { return pixels_.data() + RowOffset(row); }
    uint8_t* MutableRowFromTop(int row) { return pixels_.data() + RowOffset(row); }

    // Resizes (contents lost) and paints every pixel `fill`.
    void Reset(int width, int height, Color fill);
    void Fill(Color fill);
    // Outside the image: GetPixel gives clear black, SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // True when the rectangle lies wholly inside the image and has a positive size.
    bool Contains(int x, int y, int width, int height) const;

    // A 0..1 channel as a byte, rounded; out-of-range values are clamped.
    static uint8_t ToByte(float channel);

private:
    size_t RowOffset(int row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(width_) * size_t{BYTES_PER_PIXEL};
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
