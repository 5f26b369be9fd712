// Lua binding of SpriteAnimationClip: scripts read its clips and may build one.
#include "effects/SpriteAnimationClip.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterSpriteAnimationClipBindings(lua::State& state) {
    using Sprites = std::vector<std::shared_ptr<engine::Object>>;
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<SpriteAnimationClip, engine::Object>("SpriteAnimationClip")
        .AddFactory([](std::optional<std::string> name) {
            return std::make_shared<SpriteAnimationClip>(name.value_or("SpriteAnimationClip"));
        })
        .AddProperty("Length", &SpriteAnimationClip::Length)
        // The sprites of clip `index` (0-based); an empty list out of range.
        .AddMethod("GetSprites", [](const SpriteAnimationClip& c, int index) {
            const auto* clip = c[index];
            return clip ? clip->sprites : Sprites();
        })
        // Sets clip `index` (growing the list to reach it); false for a negative index.
        .AddMethod("SetSprites", [](SpriteAnimationClip& c, int index, Sprites sprites) {
            if (index < 0) return false;
            if (index >= c.Length()) c.clips.resize(static_cast<size_t>(index) + 1);
            c.clips[static_cast<size_t>(index)].sprites = std::move(sprites);
            return true;
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
