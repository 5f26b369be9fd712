#pragma once
// An asset of sprite sequences: each clip is one sequence of sprites, played by a sprite
// animation. A new asset holds one clip with one empty sprite slot. Main thread only.

#include <memory>
#include <string>
#include <vector>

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
};

}  // namespace Corvane
