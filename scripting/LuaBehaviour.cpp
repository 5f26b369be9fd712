/*
 * Drives a script module from the life cycle and widgets of one scene object. Awake, Start, the
 * click receivers and OnDestroy derive the module name anew from the object's name, while the Add
 * methods attach listeners that call script functions directly. Click functions sit in slots
 * shared between the buttons map and the button's listener, which lets RemoveClick, ClearClick and
 * OnDestroy cut them off without touching the widget.
 */
#include "scripting/LuaBehaviour.h"

#include "app/Util.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Toggle.h"
#include "scripting/ScriptAssets.h"

namespace GameLogic {

namespace {

engine::Value ObjectValue(engine::GameObject* go) {
    return go ? engine::Value::FromObject(go->SharedFromThis()) : engine::Value();
}

// Widget listeners hold their object weakly: the object owns the widget that owns them.
std::weak_ptr<engine::GameObject> WeakOf(engine::GameObject* go) { return go->SharedFromThis(); }

}  // namespace

// The constant false lets a caller report and leave in one statement. A caller that passes error
// gets the text there and nothing is logged.
bool LuaBehaviour::Fail(std::string message, std::string* error) {
    if (error) {
        *error = std::move(message);
    } else {
        engine::Debug::LogError(message);
    }
    return false;
}

std::string LuaBehaviour::ModuleName() const {
    static constexpr std::string_view kCopySuffix = "(Clone)";
    std::string_view name = objectName();
    // A copy awakes before any script can rename it; it is still the template's panel.
    while (name.size() > kCopySuffix.size() && name.ends_with(kCopySuffix)) name.remove_suffix(kCopySuffix.size());
    // "Shop(Clone)(Clone)" gives "Shop". The strict size comparison keeps an object named exactly
    // "(Clone)" from ending up with an empty module name.
    return std::string(name);
}

void LuaBehaviour::Awake() { Util::CallMethod(ModuleName(), "Awake", {ObjectValue(gameObject())}); }

void LuaBehaviour::Start() { Util::CallMethod(ModuleName(), "Start", {}); }

void LuaBehaviour::OnClick() { Util::CallMethod(ModuleName(), "OnClick", {}); }

// Calls the same script function as OnClick(), so the module tells the two apart only by the
// argument.
void LuaBehaviour::OnClickEvent(engine::GameObject* go) { Util::CallMethod(ModuleName(), "OnClick", {ObjectValue(go)}); }

bool LuaBehaviour::AddClick(engine::GameObject* go, const engine::CallablePtr& f, std::string* error) {
    if (!go || !f) return true;
    const std::string& name = go->name();
    // The key is the name alone, so two different buttons both called "Ok" collide even in
    // separate branches of the panel.
    if (buttons.count(name)) return Fail("AddClick: a click handler is already registered for '" + name + "'", error);
    auto button = go->GetComponent<engine::Button>();
    if (!button) return Fail("AddClick: '" + name + "' has no Button", error);
    auto slot = std::make_shared<engine::CallablePtr>(f);
    buttons.emplace(name, slot);
    // Emptying the slot silences this listener but leaves it on the button. Adding a click again
    // after RemoveClick attaches a second listener with a fresh slot, and only that one calls
    // anything.
    button->onClick.AddListener([slot, object = WeakOf(go)] {
        auto target = object.lock();
        if (*slot && target) (*slot)->Call({engine::Value::FromObject(target)});
    });
    return true;
}

bool LuaBehaviour::AddClickToChild(engine::GameObject* root, const std::string& name, const engine::CallablePtr& f,
                                   std::string* error) {
    if (!root || !f || name.empty()) return true;
    engine::Transform* child = root->transform()->Find(name);
    if (!child || !child->gameObject()) return true;
    // The handler is stored under the child's own name, not the path: for "Panel/Ok", HasClick
    // finds it as "Ok".
    return AddClick(child->gameObject(), f, error);
}

bool LuaBehaviour::AddToggle(engine::GameObject* go, const engine::CallablePtr& f, std::string* error) {
    if (!go || !f) return true;
    auto toggle = go->GetComponent<engine::Toggle>();
    if (!toggle) return Fail("AddToggle: '" + go->name() + "' has no Toggle", error);
    // The listener owns f directly, without a slot, so ClearClick does not release it, and a
    // second call adds a second listener.
    toggle->onValueChanged.AddListener([f](bool isOn) { f->Call({engine::Value(isOn)}); });
    return true;
}

bool LuaBehaviour::AddInputField_OnValueChanged(engine::GameObject* go, const engine::CallablePtr& f,
                                                std::string* error) {
    if (!go || !f) return true;
    auto field = go->GetComponent<engine::InputField>();
    if (!field) return Fail("AddInputField_OnValueChanged: '" + go->name() + "' has no InputField", error);
    field->onValueChanged.AddListener([f](const std::string& text) { f->Call({engine::Value(text)}); });
    return true;
}

bool LuaBehaviour::AddInputField_OnEndEdit(engine::GameObject* go, const engine::CallablePtr& f, std::string* error) {
    if (!go || !f) return true;
    auto field = go->GetComponent<engine::InputField>();
    if (!field) return Fail("AddInputField_OnEndEdit: '" + go->name() + "' has no InputField", error);
    field->onEndEdit.AddListener([f](const std::string& text) { f->Call({engine::Value(text)}); });
    return true;
}

void LuaBehaviour::RemoveClick(engine::GameObject* go) {
    if (!go) return;
    auto it = buttons.find(go->name());
    if (it == buttons.end()) return;
    it->second->reset();  // releases the script function
    buttons.erase(it);
}

void LuaBehaviour::ClearClick() {
    // Clearing the map alone would drop only its share of each slot; the listeners would keep
    // theirs and still call the functions.
    for (auto& [name, slot] : buttons) slot->reset();
    buttons.clear();
}

void LuaBehaviour::OnDestroy() {
    std::string name = ModuleName();
    // Click functions are released before the asset is unloaded, so no button can call into the
    // panel's script from then on.
    ClearClick();
    ScriptAssets::UnLoadAsset(name);
    engine::Debug::Log("~" + name + " was destroy!");
}

}  // namespace GameLogic
