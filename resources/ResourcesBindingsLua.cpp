// The resources classes' bindings in one call.
#include "resources/ResourcesBindingsLua.h"

namespace GameLogic {

void RegisterResourcesLibrary(lua::State& state) { RegisterResourcesManagerBindings(state); }

}  // namespace GameLogic
