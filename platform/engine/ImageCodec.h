#pragma once
// Picture bytes to textures and back: PNG (through Texture2D) and JPEG (libjpeg-turbo).
// Decoding refuses broken data and oversized pictures with a logged error. Any thread for the
// pure functions; textures are main-thread objects.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Texture2D.h"

namespace engine {

class ImageCodec {
public:
    // A PNG or JPEG picture as an RGBA texture; null (logged) when the bytes are neither.
    static std::shared_ptr<Texture2D> Decode(std::string_view bytes);
    static bool IsJpeg(std::string_view bytes);
    // JPEG bytes at quality 0..100 (clamped); empty (logged) for an empty texture.
    static std::string EncodeJpeg(const Texture2D& texture, int quality);
};

}  // namespace engine
