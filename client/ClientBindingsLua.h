#pragma once
// The Lua bindings of the composition root's classes, defined beside each class in
// <Class>Lua.cpp; App::InstallSeams adds them to the binding registry. Main thread only.

namespace lua {
class State;
}

void RegisterAppBindings(lua::State& state);

// All of the above.
void RegisterClientLibrary(lua::State& state);
