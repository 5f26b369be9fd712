/*
 * Keeps a texture's pixels as tightly packed rows, top row first, and moves them between PNG
 * bytes, frames and memory. Decoding and copying touch the members only after their checks pass,
 * so a false return leaves the old image intact. Neither bumps the update counter: a caller
 * changes pixels, then calls Apply to announce it. Encoding reads the same buffer through libpng's
 * simplified API.
 */
#include "platform/engine/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameBuffer.h"

namespace engine {

// Negative sizes become 0 and give an empty buffer. The enum's value is the byte count per pixel,
// so 2x2 RGBA32 makes 16 zero bytes. pixels_ is sized from members declared before it; keep that
// order.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Object("Texture2D"),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(format), 0) {}

bool Texture2D::LoadImage(std::string_view pngBytes) {
    png_image image;
    // libpng expects this struct zeroed, with its version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, pngBytes.data(), pngBytes.size())) {
        Debug::LogError(std::string("Texture2D.LoadImage: not a readable PNG (") + image.message + ")");
        png_image_free(&image);
        return false;
    }
    // Checked before the buffer is allocated; the largest size let through still needs 16384 x
    // 16384 x 4 bytes, 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > MAX_DIMENSION || image.height > MAX_DIMENSION) {
        Debug::LogError("Texture2D.LoadImage: image size " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " refused");
        // A successful begin leaves read state in image, which an early return has to release.
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert grey, palette or RGB sources to four bytes per pixel, matching RGBA32.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
        Debug::LogError(std::string("Texture2D.LoadImage: ") + image.message);
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    format_ = TextureFormat::RGBA32;
    pixels_ = std::move(decoded);
    return true;
}

bool Texture2D::ReadPixels(const FrameBuffer& frame, int x, int y, int width, int height, int destX, int destY) {
    const auto where = [&] {
        return std::to_string(width) + "x" + std::to_string(height) + " at (" + std::to_string(x) + ", " +
               std::to_string(y) + ")";
    };
    if (!frame.Contains(x, y, width, height)) {
        Debug::LogError("Texture2D.ReadPixels: the rectangle " + where() + " is not inside the " +
                        std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " frame");
        return false;
    }
    // Widening to 64 bits keeps a huge destX plus width from overflowing int and passing as a fit.
    const bool fits = destX >= 0 && destY >= 0 && int64_t{destX} + width <= width_ && int64_t{destY} + height <= height_;
    if (!fits) {
        Debug::LogError("Texture2D.ReadPixels: " + where() + " does not fit the " + std::to_string(width_) + "x" +
                        std::to_string(height_) + " texture at (" + std::to_string(destX) + ", " +
                        std::to_string(destY) + ")");
        return false;
    }
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    for (int row = 0; row < height; ++row) {
        // Row `row` counted up from the rectangle's bottom, in each image's top-first storage.
        const uint8_t* from = frame.RowFromTop(frame.height() - 1 - (y + row)) + static_cast<size_t>(x) * FrameBuffer::BYTES_PER_PIXEL;
        // With height_ 4 and destY 0, row 0 lands in stored row 3, the bottom one.
        uint8_t* to = pixels_.data() + static_cast<size_t>(height_ - 1 - (destY + row)) * static_cast<size_t>(width_) * bpp +
                      static_cast<size_t>(destX) * bpp;
        for (int col = 0; col < width; ++col, from += FrameBuffer::BYTES_PER_PIXEL, to += bpp) {
            std::memcpy(to, from, FrameBuffer::BYTES_PER_PIXEL);
            if (format_ == TextureFormat::RGBA32) to[3] = 255;
        }
    }
    return true;
}

void Texture2D::Apply() { ++updateCount_; }

std::string Texture2D::EncodeToPNG() const {
    if (width_ == 0 || height_ == 0) {
        Debug::LogError("Texture2D.EncodeToPNG: empty texture");
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = format_ == TextureFormat::RGBA32 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The call with a null buffer only reports the size needed; a row stride of 0 means packed
    // rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        Debug::LogError(std::string("Texture2D.EncodeToPNG: ") + image.message);
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        Debug::LogError(std::string("Texture2D.EncodeToPNG: ") + image.message);
        return {};
    }
    out.resize(size);
    return out;
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    // Built on the first call and shared by every caller, so changing its pixels changes them for
    // all.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(4, 4);
        t->set_name("white");
        std::fill(t->mutablePixels().begin(), t->mutablePixels().end(), uint8_t{255});
        return t;
    }();
    return white;
}

}  // namespace engine
