// The diagnostics classes' bindings in one call.
#include "diagnostics/DiagnosticsBindingsLua.h"

namespace GameLogic {

void RegisterDiagnosticsLibrary(lua::State& state) { RegisterBuglySdkManagerBindings(state); }

}  // namespace GameLogic
