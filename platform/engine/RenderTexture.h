#pragma once
// A picture a camera draws into instead of the screen: its size, the bits of its depth buffer
// (0 = none) and its texel format. Headless nothing is drawn; the model carries what shaders
// and materials are handed. Main thread only.

#include <string>

#include <memory>
#include <optional>

#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        d.Class("engine.RenderTexture", "A texture cameras render into", BaseClass<Object>);
        d.NamespaceEnumeration("RenderTextureFormat", "texel formats of render textures",
                               Values<RenderTextureFormat>{{"Rgba8", RenderTextureFormat::Rgba8}});
        d.Factory("a render texture of a width, height and optional depth-buffer bits (0: none)",
                  [](int width, int height, std::optional<int> depthBits) {
                      return std::make_shared<RenderTexture>(width, height, depthBits.value_or(0));
                  });
        d.ReadOnly("width", "width in pixels", &RenderTexture::width);
        d.ReadOnly("height", "height in pixels", &RenderTexture::height);
        d.ReadOnly("depthBits", "bits of the depth buffer (0: none)", &RenderTexture::depthBits);
        d.ReadOnly("format", "the texel format", &RenderTexture::format);
    }

private:
    int width_;
    int height_;
    int depthBits_;
    RenderTextureFormat format_;
};

}  // namespace engine
