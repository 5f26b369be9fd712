/*
 * Runs the built-in registrations on an open Lua state and then a process-wide list of named
 * registrars, which the other methods edit.
 */
#include "scripting/BindingRegistry.h"

#include <utility>
#include <vector>

#include "app/AppBindingsLua.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/State.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

namespace {

// Built on first use, so a registrar can be added even while another source file's static objects
// are being initialized.
std::vector<std::pair<std::string, BindingRegistry::Registrar>>& Extra() {
    static std::vector<std::pair<std::string, BindingRegistry::Registrar>> registrars;
    return registrars;
}

}  // namespace

void BindingRegistry::BindAll(lua::State& state) {
    if (!state.IsOpen()) return;
    engine::RegisterPlatformEngineLibrary(state);
    RegisterAppLibrary(state);
    RegisterScriptingLibrary(state);
    // The loop runs over a copy, so it stays valid if the list grows; an addition made meanwhile
    // waits for the next BindAll.
    auto registrars = Extra();  // a registrar may add another
    for (auto& [name, registrar] : registrars) {
        if (registrar) registrar(state);
    }
}

void BindingRegistry::AddRegistrar(const std::string& name, Registrar registrar) {
    // Replacing keeps the name's place in the order, whereas removing and adding it again moves it
    // to the end.
    for (auto& [existing, slot] : Extra()) {
        if (existing == name) {
            slot = std::move(registrar);
            return;
        }
    }
    Extra().emplace_back(name, std::move(registrar));
}

bool BindingRegistry::HasRegistrar(const std::string& name) {
    for (const auto& [existing, registrar] : Extra())
        if (existing == name) return static_cast<bool>(registrar);
    return false;
}

void BindingRegistry::RemoveRegistrar(const std::string& name) {
    auto& list = Extra();
    std::erase_if(list, [&](const auto& entry) { return entry.first == name; });
}

}  // namespace GameLogic
