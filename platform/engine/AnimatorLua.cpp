// Lua binding of Animator, its state records and clips.
#include "platform/engine/Animator.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Gives scripts clips, state records and the animator's controls. A state record is a copy taken
// at the time of the call, with read-only fields, so a script must ask again to see the time move
// on. Layer numbers count from 0, and GetLayerIndex returns -1 for an unknown name.
void RegisterAnimatorBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AnimationClip, Object>("AnimationClip")
        .AddFactory([](std::string name, float length, bool loop) {
            // The length is in seconds and is taken as given. A state whose clip has length 0 or
            // less reports a normalised time of 0 however long it plays.
            return std::make_shared<AnimationClip>(std::move(name), length, loop);
        })
        .AddField("length", &AnimationClip::length)
        .AddField("isLooping", &AnimationClip::isLooping)
        .EndClass()
        .BeginClass<AnimatorStateInfo>("AnimatorStateInfo")
        .AddReadOnlyField("fullPathHash", &AnimatorStateInfo::fullPathHash)
        .AddReadOnlyField("shortNameHash", &AnimatorStateInfo::shortNameHash)
        .AddReadOnlyField("normalizedTime", &AnimatorStateInfo::normalizedTime)
        .AddReadOnlyField("length", &AnimatorStateInfo::length)
        .AddReadOnlyField("loop", &AnimatorStateInfo::loop)
        .AddMethod("IsName", [](const AnimatorStateInfo& info, const std::string& name) {
            // Hashes the name once and accepts either form, so a record for "Idle" in layer "Body"
            // answers to both "Idle" and "Body.Idle".
            const int hash = Animator::StringToHash(name);
            return info.fullPathHash == hash || info.shortNameHash == hash;
        })
        .EndClass()
        .BeginClass<Animator, Behaviour>("Animator")
        .AddStaticFunction("StringToHash", [](const std::string& name) { return Animator::StringToHash(name); })
        .AddProperty("layerCount", &Animator::layerCount)
        .AddField("speed", &Animator::speed)
        .AddMethod("GetLayerIndex", [](const Animator& a, const std::string& name) { return a.GetLayerIndex(name); })
        .AddMethod("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo)
        .AddMethod("GetNextAnimatorStateInfo", &Animator::GetNextAnimatorStateInfo)
        .AddMethod("IsInTransition", &Animator::IsInTransition)
        // Play(name or hash [, layer [, normalizedTime]]): false when there is no such state.
        .AddMethod(
            "Play",
            [](Animator& a, const std::string& name, std::optional<int> layer, std::optional<float> time) {
                // An omitted layer becomes -1, which searches all layers. Play("Idle") starts the
                // first match at 0, while Play("Idle", 1, 0.5) looks only in the second layer and
                // starts halfway through the clip.
                return a.Play(name, layer.value_or(-1), time.value_or(0));
            },
            [](Animator& a, int hash, std::optional<int> layer, std::optional<float> time) {
                // Takes a number from StringToHash, which a script can compute once and keep. It
                // may be the hash of a full path or of a short name, and the search is the same as
                // for text.
                return a.Play(hash, layer.value_or(-1), time.value_or(0));
            })
        .AddMethod("SetInteger", &Animator::SetInteger)
        .AddMethod("GetInteger", &Animator::GetInteger)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
