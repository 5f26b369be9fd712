#pragma once
// A picture a camera draws into instead of the screen: its size, the bits of its depth buffer
// (0 = none) and its texel format. Headless nothing is drawn; the model carries what shaders
// and materials are handed. Main thread only.

#include <string>

#include "platform/engine/Object.h"

namespace engine {

enum class RenderTextureFormat { Rgba8 = 0 };

class RenderTexture : public Object {
public:
    // A non-positive size or a negative depth is taken as 0.
    RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::Rgba8,
                  std::string name = "RenderTexture");

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }

    const char* TypeName() const override { return "RenderTexture"; }

private:
    int width_;
    int height_;
    int depthBits_;
    RenderTextureFormat format_;
};

}  // namespace engine
