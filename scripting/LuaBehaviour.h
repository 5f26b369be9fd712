#pragma once
// Makes a scene object (typically a UI panel) the body of the script module named after the
// object (a copy by its template's name): calls its Awake(object) and Start() when the object is created and started, routes
// buttons, toggles and input fields to script functions, and releases them when the object
// goes away (unloading the panel's asset of the same name). Main thread only.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class LuaBehaviour : public engine::Behaviour {
public:
    // Configured on the object; not read by the framework.
    std::string data;

    // Registers f as the click handler of the button on go, stored under go's name (one per
    // name). A null go or f does nothing and succeeds. Fails (error text in `error`, or
    // logged when error is null) for a name already present or an object without a button;
    // nothing is added then.
    bool AddClick(engine::GameObject* go, const engine::CallablePtr& f, std::string* error = nullptr);
    // AddClick on the descendant of root at the path `name`; nothing when absent.
    bool AddClickToChild(engine::GameObject* root, const std::string& name, const engine::CallablePtr& f,
                         std::string* error = nullptr);
    // f(isOn) on every change of the toggle on go; not tracked in the click map.
    bool AddToggle(engine::GameObject* go, const engine::CallablePtr& f, std::string* error = nullptr);
    // f(text) on every change / when editing ends, for the input field on go.
    bool AddInputField_OnValueChanged(engine::GameObject* go, const engine::CallablePtr& f,
                                      std::string* error = nullptr);
    bool AddInputField_OnEndEdit(engine::GameObject* go, const engine::CallablePtr& f, std::string* error = nullptr);
    // Releases the function stored under go's name; its button then calls nothing.
    void RemoveClick(engine::GameObject* go);
    void ClearClick();
    bool HasClick(const std::string& objectName) const { return buttons.count(objectName) != 0; }
    // The script module this behaviour drives: its object's name without the "(Clone)" an
    // instantiated copy carries, so a panel made from a template is driven by the template's
    // module (and unloads the template's asset).
    std::string ModuleName() const;

    // Receivers for a button on this object: the module's OnClick() / OnClick(go).
    void OnClick();
    void OnClickEvent(engine::GameObject* go);

    const char* TypeName() const override { return "LuaBehaviour"; }

    // Widget registrations that fail (a missing widget, a name already present) raise a Lua
    // error naming them. OnClick and OnClickEvent are also what a prefab wires a widget's
    // event to (OnClickEvent with the object the prefab names).
    static void Describe(auto& d) {
        using B = LuaBehaviour;
        d.Class("GameLogic.LuaBehaviour", "Makes an object the body of the script module named after it",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("data", "free text for the object's script; not read by the framework", &B::data);
        d.Method("AddClick", "calls the function when the object's button is clicked, stored under its name",
                 [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
                     std::string error;
                     if (!l.AddClick(go, f, &error)) throw std::runtime_error(error);
                 });
        d.Method(
            "AddClickToChild", "AddClick on the descendant at a path below the root",
            [](LuaBehaviour& l, engine::GameObject* root, const std::string& name, engine::CallablePtr f) {
                std::string error;
                if (!l.AddClickToChild(root, name, f, &error)) throw std::runtime_error(error);
            });
        d.Method("AddToggle", "calls the function with the new state on every change of the object's toggle",
                 [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
                     std::string error;
                     if (!l.AddToggle(go, f, &error)) throw std::runtime_error(error);
                 });
        d.Method("AddInputField_OnValueChanged",
                 "calls the function with the text on every change of the input field",
                 [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
                     std::string error;
                     if (!l.AddInputField_OnValueChanged(go, f, &error)) throw std::runtime_error(error);
                 });
        d.Method("AddInputField_OnEndEdit",
                 "calls the function with the text when editing of the input field ends",
                 [](LuaBehaviour& l, engine::GameObject* go, engine::CallablePtr f) {
                     std::string error;
                     if (!l.AddInputField_OnEndEdit(go, f, &error)) throw std::runtime_error(error);
                 });
        d.Method("RemoveClick", "releases the click function stored under the object's name",
                 &B::RemoveClick);
        d.Method("ClearClick", "releases every click function", &B::ClearClick);
        d.Method("OnClick", "calls the module's OnClick()", &B::OnClick);
        d.Method("OnClickEvent", "calls the module's OnClick with an object",
                 [](LuaBehaviour& b, std::shared_ptr<engine::GameObject> go) { b.OnClickEvent(go.get()); });
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The click map's entries are slots the button listeners read, so a released function is
    // never called even though the listener stays on the button.
    using Slot = std::shared_ptr<engine::CallablePtr>;
    std::map<std::string, Slot> buttons;

    bool Fail(std::string message, std::string* error);
};

}  // namespace GameLogic
