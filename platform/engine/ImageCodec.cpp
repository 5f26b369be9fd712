/*
 * Converts between picture bytes and textures, choosing the decoder by the leading bytes rather
 * than a file name. JPEG goes through TurboJPEG, and everything else is handed to
 * Texture2D::LoadImage. Encoding compresses a texture's pixels into a buffer owned by the library
 * and copies them into a string. Failed decodes yield null and failed encodes an empty string.
 */
#include "platform/engine/ImageCodec.h"

#include <turbojpeg.h>

#include <vector>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

// Owns a TurboJPEG handle.
struct JpegHandle {
    explicit JpegHandle(tjhandle h) : handle(h) {}
    ~JpegHandle() {
        if (handle) tjDestroy(handle);
    }
    // Not copyable, as two owners would destroy the same handle twice.
    JpegHandle(const JpegHandle&) = delete;
    JpegHandle& operator=(const JpegHandle&) = delete;
    tjhandle handle;
};

std::shared_ptr<Texture2D> DecodeJpeg(std::string_view bytes) {
    JpegHandle tj(tjInitDecompress());
    if (!tj.handle) return nullptr;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    // Reads just the header, so the dimensions can be checked before memory is allocated for the
    // pixels.
    if (tjDecompressHeader3(tj.handle, data, size, &width, &height, &subsampling, &colorspace) != 0) {
        Debug::LogError(std::string("ImageCodec: not a readable JPEG (") + tjGetErrorStr2(tj.handle) + ")");
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > Texture2D::MAX_DIMENSION || height > Texture2D::MAX_DIMENSION) {
        Debug::LogError("ImageCodec: JPEG size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    // The 0 is the pitch and means tightly packed rows. With TJPF_RGBA that is width * 4 bytes per
    // row, which the texture's buffer must match.
    if (tjDecompress2(tj.handle, data, size, texture->mutablePixels().data(), width, 0, height, TJPF_RGBA,
                      TJFLAG_ACCURATEDCT) != 0) {
        Debug::LogError(std::string("ImageCodec: JPEG decode failed (") + tjGetErrorStr2(tj.handle) + ")");
        return nullptr;
    }
    return texture;
}

}  // namespace

bool ImageCodec::IsJpeg(std::string_view bytes) {
    // The length test comes first so that the three indexed reads stay in bounds. The casts matter
    // where char is signed: 0xFF would otherwise compare as -1.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::shared_ptr<Texture2D> ImageCodec::Decode(std::string_view bytes) {
    if (IsJpeg(bytes)) return DecodeJpeg(bytes);
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::string ImageCodec::EncodeJpeg(const Texture2D& texture, int quality) {
    if (texture.width() == 0 || texture.height() == 0) {
        Debug::LogError("ImageCodec.EncodeJpeg: empty texture");
        return {};
    }
    quality = quality < 0 ? 0 : (quality > 100 ? 100 : quality);
    // libjpeg's scale starts at 1; quality 0 is its lowest setting.
    const int tjQuality = quality < 1 ? 1 : quality;
    JpegHandle tj(tjInitCompress());
    if (!tj.handle) return {};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Any format other than RGBA32 is read as three bytes per pixel. JPEG has no alpha channel, so
    // transparency is lost.
    const int format = texture.format() == TextureFormat::RGBA32 ? TJPF_RGBA : TJPF_RGB;
    const int rc = tjCompress2(tj.handle, texture.pixels().data(), texture.width(), 0, texture.height(), format, &out,
                               &outSize, TJSAMP_420, tjQuality, TJFLAG_ACCURATEDCT);
    std::string bytes;
    if (rc == 0) bytes.assign(reinterpret_cast<const char*>(out), outSize);
    else Debug::LogError(std::string("ImageCodec.EncodeJpeg: ") + tjGetErrorStr2(tj.handle));
    // With out starting as null, TurboJPEG allocates the buffer itself, so tjFree must release it,
    // after the copy above and also when compression failed.
    tjFree(out);
    return bytes;
}

}  // namespace engine
