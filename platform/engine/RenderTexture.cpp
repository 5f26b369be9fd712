/*
 * Sets up the texture's description; each number is clamped separately, so (-4, 256, -1) becomes 0
 * by 256 with no depth.
 */
#include "platform/engine/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format, std::string name)
    : Object(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      depthBits_(std::max(depthBits, 0)),
      format_(format) {}

}  // namespace engine
