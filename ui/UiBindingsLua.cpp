// The UI classes' bindings in one call.
#include "ui/UiBindingsLua.h"

#include "ui/UiComponentTypes.h"

namespace GameLogic {

void RegisterUiLibrary(lua::State& state) {
    RegisterUiComponentTypes();
    RegisterUiUtilBindings(state);
    RegisterLoopListBindings(state);
    RegisterUiWidgetBindings(state);
}

}  // namespace GameLogic
