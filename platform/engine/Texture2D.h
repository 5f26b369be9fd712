#pragma once
// A texture's pixels in memory (no GPU side headless, one level: no mipmaps): RGBA 32-bit or
// RGB 24-bit rows, bottom row last as PNG stores them. LoadImage decodes PNG bytes (libpng),
// EncodeToPNG writes them; ReadPixels copies part of a frame (the screen's, ScreenFrame) in.
// Main thread only, like every engine object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace engine {
class FrameBuffer;
}

namespace engine {

enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

class Texture2D : public Object {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return static_cast<int>(format_); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }

    // Replaces size and pixels with the decoded PNG (as RGBA32); false (logged, texture
    // unchanged) when the bytes are not a PNG it can read.
    bool LoadImage(std::string_view pngBytes);
    // Copies the frame's rectangle at (x, y) (frame coordinates, origin bottom-left) of
    // width x height pixels into this texture with its lower-left corner at (destX, destY)
    // (texture coordinates, origin bottom-left). False (logged, texture unchanged) when the
    // size is not positive or the rectangle lies partly outside the frame or the texture.
    // An RGBA texture gets opaque pixels.
    bool ReadPixels(const FrameBuffer& frame, int x, int y, int width, int height, int destX, int destY);
    // Publishes the pixel changes made since the last Apply (ReadPixels, mutablePixels) as the
    // texture's content: counted in updateCount(), which drawing code compares to notice a
    // changed texture. Headless there is no GPU copy to upload to.
    void Apply();
    int updateCount() const { return updateCount_; }

    // The pixels as PNG bytes; empty (logged) on failure.
    std::string EncodeToPNG() const;
    const char* TypeName() const override { return "Texture2D"; }

    static void Describe(auto& d) {
        d.Class("engine.Texture2D", "An image in memory: pixels that PNG or JPEG bytes load into", BaseClass<Object>);
        d.Factory("a blank texture of a width and height",
                  [](int width, int height) { return std::make_shared<Texture2D>(width, height); });
        d.ReadOnly("width", "width in pixels", &Texture2D::width);
        d.ReadOnly("height", "height in pixels", &Texture2D::height);
        d.Method("LoadImage", "replaces the pixels with a decoded image; false for bytes that are no image",
                 [](Texture2D& t, const Bytes& png) { return t.LoadImage(png.data); });
        d.Method("EncodeToPNG", "the pixels as PNG bytes", [](const Texture2D& t) { return Bytes{t.EncodeToPNG()}; });
    }
    // A shared 4x4 opaque white texture (what plain UI meshes are drawn with).
    static std::shared_ptr<Texture2D> whiteTexture();

    // Larger images are refused rather than allocated (a hostile header can claim gigapixels).
    static constexpr int MAX_DIMENSION = 16384;

private:
    int width_;
    int height_;
    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    int updateCount_ = 0;
};

}  // namespace engine
