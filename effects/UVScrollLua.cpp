// Lua bindings of the texture and material ambience (UVScroll, UVMove, Wind, FaceControl) and
// the camera drift.
#include "effects/UVScroll.h"

#include "effects/CameraTween.h"
#include "effects/EffectsBindingsLua.h"
#include "effects/FaceControl.h"
#include "effects/UVMove.h"
#include "effects/Wind.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterMaterialAmbienceBindings(lua::State& state) {
    lua::BindDescribed<UVScroll>(state);
    lua::BindDescribed<UVMove>(state);
    lua::BindDescribed<Wind>(state);
    lua::BindDescribed<FaceControl>(state);
    lua::BindDescribed<CameraTween>(state);
}

}  // namespace Corvane
