// Lua binding of SpriteAnimation, the base of the sprite displays.
#include "effects/SpriteAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

namespace {

// A script function as the completion callback; kept inside it so scripts can read it back.
struct ScriptCompletion {
    // Held as a named type, so the onComplete getter can recognise it inside the std::function and
    // hand the same function back.
    engine::CallablePtr fn;
    void operator()() const {
        // Once the function is no longer valid, completion passes without a call.
        if (fn && fn->IsValid()) fn->Call({});
    }
};

}  // namespace

// Play without an argument uses nCurClipIndex; with a number it selects that clip first. The
// concrete displays add their own fields on top of this class.
void RegisterSpriteAnimationBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .AddEnum<EndMode>("EndMode", {{"DoNothing", EndMode::DoNothing},
                                      {"Hide", EndMode::Hide},
                                      {"Destory", EndMode::Destory},
                                      {"DisplayFirstFrame", EndMode::DisplayFirstFrame}})
        .BeginClass<SpriteAnimation, engine::Behaviour>("SpriteAnimation")
        .AddMethod(
            "Play", [](SpriteAnimation& a) { a.Play(); }, [](SpriteAnimation& a, int clip) { a.Play(clip); })
        .AddMethod("PlayClamp", &SpriteAnimation::PlayClamp)
        .AddMethod("Stop", &SpriteAnimation::Stop)
        .AddProperty("isPlaying", &SpriteAnimation::isPlaying)
        .AddProperty("frameAnimation", [](std::shared_ptr<SpriteAnimation> self) {
            // Shares ownership with the animation while pointing at its member, so the clock stays
            // valid for as long as a script holds it, even if nothing else keeps the animation.
            return std::shared_ptr<FrameAnimation>(self, &self->frameAnimation);
        })
        .AddField("autoPlay", &SpriteAnimation::autoPlay)
        .AddField("isHiddenAtAwake", &SpriteAnimation::isHiddenAtAwake)
        .AddField("endMode", &SpriteAnimation::endMode)
        .AddField("nCurClipIndex", &SpriteAnimation::nCurClipIndex)
        .AddField("clips", &SpriteAnimation::clips)
        .AddProperty(
            "onComplete",
            [](const SpriteAnimation& a) {
                // The target is null when no callback is set or when C++ code set a different
                // kind, and the script then gets no function.
                const auto* script = a.onComplete.target<ScriptCompletion>();
                return script ? script->fn : nullptr;
            },
            [](SpriteAnimation& a, engine::CallablePtr fn) {
                // A null function clears the callback, so OnComplete skips it.
                a.onComplete = fn ? std::function<void()>(ScriptCompletion{std::move(fn)}) : nullptr;
            })
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
