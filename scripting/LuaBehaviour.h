#pragma once
// Makes a scene object (typically a UI panel) the body of the script module named after the
// object (a copy by its template's name): calls its Awake(object) and Start() when the object is created and started, routes
// buttons, toggles and input fields to script functions, and releases them when the object
// goes away (unloading the panel's asset of the same name). Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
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
