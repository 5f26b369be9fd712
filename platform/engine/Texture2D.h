#pragma once
// A picture in memory: width, height and RGBA pixels (8 bits per channel, rows bottom to top
// as the engine keeps them). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Object.h"

namespace engine {

class Texture2D : public Object {
public:
    Texture2D(int width, int height, std::string name = "Texture2D");

    int width() const { return width_; }
    int height() const { return height_; }
    // 4 bytes per pixel, row 0 at the bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Replaces size and pixels; false (unchanged) when the data does not fit the size.
    bool Reset(int width, int height, std::vector<uint8_t> rgba);

    // A shared 4x4 opaque white texture.
    static std::shared_ptr<Texture2D> whiteTexture();

    const char* TypeName() const override { return "Texture2D"; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
