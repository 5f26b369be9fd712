// The composition root's bindings in one call.
#include "client/ClientBindingsLua.h"

void RegisterClientLibrary(lua::State& state) { RegisterAppBindings(state); }
