// Lua bindings of LuaBehaviour, and its registration as a component for prefabs. Widget
// registrations that fail (a missing widget) raise a Lua error naming them.
#include "scripting/LuaBehaviour.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

namespace {

// Throws the registration's error so the script sees it at the call.
void Check(bool ok, const std::string& error) {
    if (!ok) throw std::runtime_error(error);
}

}  // namespace

void RegisterLuaBehaviourBindings(lua::State& state) {
    // As a component, so prefabs can name it, configure its data and wire a widget's event to
    // its click receivers (OnClick, or OnClickEvent with the object the prefab names).
    engine::ComponentRegistry::Register<LuaBehaviour>("LuaBehaviour")
        .Field("data", [](LuaBehaviour& b, const engine::Value& v) { b.data = v.AsString(); return v.IsString(); },
               [](const LuaBehaviour& b) { return engine::Value(b.data); })
        .Method("OnClick", [](LuaBehaviour& b, const engine::Value&) { b.OnClick(); })
        .Method("OnClickEvent", [](LuaBehaviour& b, const engine::Value& argument) {
            b.OnClickEvent(argument.AsRef().As<engine::GameObject>().get());
        });
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<LuaBehaviour, engine::Behaviour>("LuaBehaviour")
        .AddField("data", &LuaBehaviour::data)
        .AddMethod("AddClick", [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
            std::string error;
            Check(l.AddClick(go, f, &error), error);
        })
        .AddMethod("AddClickToChild", [](LuaBehaviour& l, engine::GameObject* root, const std::string& name, engine::CallablePtr f) {
            std::string error;
            Check(l.AddClickToChild(root, name, f, &error), error);
        })
        .AddMethod("AddToggle", [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
            std::string error;
            Check(l.AddToggle(go, f, &error), error);
        })
        .AddMethod("AddInputField_OnValueChanged", [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
            std::string error;
            Check(l.AddInputField_OnValueChanged(go, f, &error), error);
        })
        .AddMethod("AddInputField_OnEndEdit", [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
            std::string error;
            Check(l.AddInputField_OnEndEdit(go, f, &error), error);
        })
        .AddMethod("RemoveClick", &LuaBehaviour::RemoveClick)
        .AddMethod("ClearClick", &LuaBehaviour::ClearClick)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
