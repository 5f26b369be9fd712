/*
 * Gives a new asset its initial clip and looks clips up by index.
 */
#include "effects/SpriteAnimationClip.h"

namespace Corvane {

SpriteAnimationClip::SpriteAnimationClip() : SpriteAnimationClip("SpriteAnimationClip") {}

SpriteAnimationClip::SpriteAnimationClip(std::string name) : engine::Object(std::move(name)) {
    clips.push_back(Clip{{nullptr}});
}

const SpriteAnimationClip::Clip* SpriteAnimationClip::operator[](int index) const {
    if (index < 0 || index >= Length()) return nullptr;
    // Points into the clips vector, so resizing the list can leave the pointer dangling.
    return &clips[static_cast<size_t>(index)];
}

}  // namespace Corvane
