// Lua binding of ImageAnimation, also known to prefabs and AddComponent by name.
#include "effects/ImageAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"

namespace Corvane {

namespace {

using engine::Value;

// Prefab fields of a sprite display: its clock and play settings (clips come from scripts).
void RegisterImageAnimationComponent() {
    engine::ComponentRegistry::Register<ImageAnimation>("ImageAnimation")
        .Field("autoPlay", [](ImageAnimation& a, const Value& v) { a.autoPlay = v.AsBool(); return v.IsBool(); },
               [](const ImageAnimation& a) { return Value(a.autoPlay); })
        .Field("isHiddenAtAwake",
               [](ImageAnimation& a, const Value& v) { a.isHiddenAtAwake = v.AsBool(); return v.IsBool(); },
               [](const ImageAnimation& a) { return Value(a.isHiddenAtAwake); })
        .Field("FPS",
               [](ImageAnimation& a, const Value& v) {
                   a.frameAnimation.FPS = static_cast<float>(v.AsDouble());
                   return v.IsNumber();
               },
               [](const ImageAnimation& a) { return Value(a.frameAnimation.FPS); })
        .Field("loopType",
               [](ImageAnimation& a, const Value& v) {
                   const int64_t n = v.AsInt();
                   if (!v.IsNumber() || n < 0 || n > 2) return false;
                   a.frameAnimation.loopType = static_cast<LoopType>(n);
                   return true;
               },
               [](const ImageAnimation& a) { return Value(static_cast<int>(a.frameAnimation.loopType)); })
        .Field("endMode",
               [](ImageAnimation& a, const Value& v) {
                   const int64_t n = v.AsInt();
                   if (!v.IsNumber() || n < 0 || n > 3) return false;
                   a.endMode = static_cast<EndMode>(n);
                   return true;
               },
               [](const ImageAnimation& a) { return Value(static_cast<int>(a.endMode)); });
}

}  // namespace

void RegisterImageAnimationBindings(lua::State& state) {
    RegisterImageAnimationComponent();
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<ImageAnimation, SpriteAnimation>("ImageAnimation")
        .AddField("image", &ImageAnimation::image)
        .AddMethod("ResetFrame", &ImageAnimation::ResetFrame)
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
