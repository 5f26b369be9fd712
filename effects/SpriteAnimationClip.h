#pragma once
// An asset of sprite sequences: each clip is one sequence of sprites, played by a sprite
// animation. A new asset holds one clip with one empty sprite slot. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"

namespace Corvane {

class SpriteAnimationClip : public engine::Object {
public:
    struct Clip {
        // The sprite assets in frame order; a slot may be empty.
        std::vector<std::shared_ptr<engine::Object>> sprites;
    };

    SpriteAnimationClip();
    explicit SpriteAnimationClip(std::string name);

    int Length() const { return static_cast<int>(clips.size()); }
    // The clip at `index`; null when out of range.
    const Clip* operator[](int index) const;

    std::vector<Clip> clips;

    const char* TypeName() const override { return "SpriteAnimationClip"; }

    static void Describe(auto& d) {
        using C = SpriteAnimationClip;
        using Sprites = std::vector<std::shared_ptr<engine::Object>>;
        d.Class("Corvane.SpriteAnimationClip", "An asset of sprite sequences, one per clip",
                engine::BaseClass<engine::Object>);
        d.Factory("a clip asset with one empty sprite slot, named as given", [](std::optional<std::string> name) {
            return std::make_shared<C>(name.value_or("SpriteAnimationClip"));
        });
        d.ReadOnly("Length", "number of clips", &C::Length);
        // The sprites of clip `index` (0-based); an empty list out of range.
        d.Method("GetSprites", "the sprites of clip index (0-based); empty out of range",
                 [](const C& c, int index) {
                     const auto* clip = c[index];
                     return clip ? clip->sprites : Sprites();
                 });
        d.Method("SetSprites", "sets clip index, growing the list to reach it; false for a negative index",
                 [](C& c, int index, Sprites sprites) {
                     if (index < 0) return false;
                     if (index >= c.Length()) c.clips.resize(static_cast<size_t>(index) + 1);
                     c.clips[static_cast<size_t>(index)].sprites = std::move(sprites);
                     return true;
                 });
    }
};

}  // namespace Corvane
