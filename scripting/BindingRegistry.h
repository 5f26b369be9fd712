#pragma once
// The binding registry: binds every framework class scripts may use into a state, in
// dependency order: the engine's classes first (components derive from them), the core's and
// scripting's own, then the registrars the composition root added for the subsystems and
// itself (client/App::InstallSeams), in the order added. Main thread only.

#include <functional>
#include <string>

namespace lua {
class State;
}

namespace GameLogic {

class BindingRegistry {
public:
    using Registrar = std::function<void(lua::State& state)>;

    // Binds everything into an open state.
    static void BindAll(lua::State& state);
    // Adds (or replaces, by name) a registrar run after the built-in ones, in the order added.
    static void AddRegistrar(const std::string& name, Registrar registrar);
    static void RemoveRegistrar(const std::string& name);
    // True when a registrar of that name was added (and holds a function).
    static bool HasRegistrar(const std::string& name);
};

}  // namespace GameLogic
