/*
 * Drives LuaBehaviour through panels made in code, from prefabs and from scripts, and checks which
 * module functions and registered callbacks run. Tests that need a Lua module write a Main script
 * first, because StartLua runs it, and then read the module's `seen` table back through Eval. The
 * registration tests hand over C++ callables instead and start no Lua state. Engine::Step supplies
 * the frame in which Start runs and destruction is finished, so its place among the calls decides
 * what the tests see.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Toggle.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/tests/ScriptingFixture.h"

using GameLogic::LuaBehaviour;

namespace {

// Keeps the arguments of each call it receives. The callable captures this Recorder's address, so
// a copied or moved Recorder would still write into the first one's list; declare it as a local
// and pass only `fn`.
struct Recorder {
    std::vector<engine::ValueArray> calls;
    engine::CallablePtr fn = engine::MakeCallable([this](const engine::ValueArray& args) {
        calls.push_back(args);
        return engine::Value();
    });
};

// Builds an object with a Button below the given parent. The name matters: click handlers are
// registered under it, and path lookups such as "Row/Buy" use it.
std::shared_ptr<engine::GameObject> Child(engine::GameObject& parent, const std::string& name) {
    auto child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent.transform());
    child->AddComponent<engine::Button>();
    return child;
}

}  // namespace

TEST_F(ScriptingTest, PanelLifecycleCallsItsModuleAndUnloadsItsAsset) {
    Script("Main", R"(
LoginPanel = { seen = {} }
function LoginPanel.Awake(go) table.insert(LoginPanel.seen, "Awake:" .. go.name) end
function LoginPanel.Start() table.insert(LoginPanel.seen, "Start") end
function LoginPanel.OnClick(go) table.insert(LoginPanel.seen, "OnClick:" .. (go and go.name or "-")) end
function Main() end)");
    StartLua();
    auto panel = engine::GameObject::Create("LoginPanel");
    auto behaviour = panel->AddComponent<LuaBehaviour>();
    // Start must have run before the clicks for the expected order to hold, and this frame is what
    // runs it.
    engine::Engine::Step(0.02);
    // The receiver without an argument hands the module nil, recorded as "-"; the one with an
    // object hands that object over, recorded as its name.
    behaviour->OnClick();
    behaviour->OnClickEvent(panel.get());
    EXPECT_EQ(Eval("table.concat(LoginPanel.seen, ',')").AsString(),
              "Awake:LoginPanel,Start,OnClick:-,OnClick:LoginPanel");

    // Start-up has already released "InitLuas" through the same list, so it is emptied to leave
    // only what the panel's end releases.
    unloaded.clear();
    engine::Object::Destroy(panel);
    // Gives the engine a frame to finish the destruction before the release and the log line are
    // checked.
    engine::Engine::Step(0.02);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"LoginPanel"}));
    EXPECT_EQ(CountLogs(engine::LogType::Log, "~LoginPanel was destroy!"), 1);
}

// Handlers are keyed by the object's name, not by the object, so a second button called "Ok" is
// refused although it is a different object.
TEST_F(ScriptingTest, ClickMapKeepsOneHandlerPerNameAndReleasedOnesStaySilent) {
    auto panel = engine::GameObject::Create("Panel");
    auto behaviour = panel->AddComponent<LuaBehaviour>();
    auto first = Child(*panel, "Ok");
    auto second = Child(*panel, "Ok");  // same name under one panel
    Recorder a, b;
    std::string error;
    ASSERT_TRUE(behaviour->AddClick(first.get(), a.fn, &error));
    EXPECT_FALSE(behaviour->AddClick(second.get(), b.fn, &error));
    EXPECT_NE(error.find("Ok"), std::string::npos);
    first->GetComponent<engine::Button>()->Press();
    // Pressing the refused button as well shows that the failed registration left no listener
    // behind: a has one call and b none.
    second->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].at(0).AsRef().As<engine::GameObject>(), first) << "called with its object";
    EXPECT_TRUE(b.calls.empty());

    behaviour->RemoveClick(first.get());
    first->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(a.calls.size(), 1u);
    // Removal has to free the name and silence the callback together. After this registration one
    // press brings b to 1 while a stays at 1; a leftover listener would have raised a to 2.
    ASSERT_TRUE(behaviour->AddClick(first.get(), b.fn, &error)) << "the name is free again";
    first->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(a.calls.size(), 1u) << "the old listener stays silent";
    EXPECT_EQ(b.calls.size(), 1u);

    behaviour->ClearClick();
    first->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(b.calls.size(), 1u);
    EXPECT_FALSE(behaviour->HasClick("Ok"));
}

TEST_F(ScriptingTest, RegistrationEdgeCases) {
    auto panel = engine::GameObject::Create("Panel");
    auto behaviour = panel->AddComponent<LuaBehaviour>();
    auto plain = engine::GameObject::Create("Plain");
    // The test keeps no pointer to "Row" after this line; the lookup of "Row/Buy" below relies on
    // the object tree keeping it.
    auto nested = Child(*Child(*panel, "Row"), "Buy");
    Recorder r;
    std::string error;
    EXPECT_TRUE(behaviour->AddClick(nullptr, r.fn, &error)) << "null object: ignored";
    // "Plain" has no button, yet this succeeds while the same object with a function fails, so a
    // null function is dismissed before the component is looked for.
    EXPECT_TRUE(behaviour->AddClick(plain.get(), nullptr, &error)) << "null function: ignored";
    EXPECT_FALSE(behaviour->AddClick(plain.get(), r.fn, &error)) << "no button";
    // A refused registration must not occupy its name, or a later valid one would be taken for a
    // duplicate.
    EXPECT_FALSE(behaviour->HasClick("Plain"));
    EXPECT_FALSE(behaviour->AddToggle(plain.get(), r.fn, &error));
    EXPECT_FALSE(behaviour->AddInputField_OnEndEdit(plain.get(), r.fn, &error));
    // A path that leads nowhere counts as ignored and returns true, so the result alone does not
    // prove that a handler was attached; the press on "Buy" does that for the path that exists.
    EXPECT_TRUE(behaviour->AddClickToChild(panel.get(), "Row/Missing", r.fn, &error));
    ASSERT_TRUE(behaviour->AddClickToChild(panel.get(), "Row/Buy", r.fn, &error));
    nested->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(ScriptingTest, TogglesAndInputFieldsPassTheirValues) {
    auto panel = engine::GameObject::Create("Panel");
    auto behaviour = panel->AddComponent<LuaBehaviour>();
    auto toggleObject = engine::GameObject::Create("Sound");
    auto toggle = toggleObject->AddComponent<engine::Toggle>();
    auto inputObject = engine::GameObject::Create("Name");
    auto input = inputObject->AddComponent<engine::InputField>();
    Recorder onToggle, onChange, onEnd;
    // The error argument is optional, and these three registrations leave it out.
    ASSERT_TRUE(behaviour->AddToggle(toggleObject.get(), onToggle.fn));
    ASSERT_TRUE(behaviour->AddInputField_OnValueChanged(inputObject.get(), onChange.fn));
    ASSERT_TRUE(behaviour->AddInputField_OnEndEdit(inputObject.get(), onEnd.fn));
    toggle->set_isOn(true);
    // Setting the text raises the change event; ending the edit below raises the other one. Each
    // recorder must hold exactly one call, so neither event may also fire the other's callback.
    input->set_text("Ann");
    input->ActivateInputField();
    input->DeactivateInputField();
    ASSERT_EQ(onToggle.calls.size(), 1u);
    EXPECT_TRUE(onToggle.calls[0].at(0).AsBool());
    ASSERT_EQ(onChange.calls.size(), 1u);
    EXPECT_EQ(onChange.calls[0].at(0).AsString(), "Ann");
    ASSERT_EQ(onEnd.calls.size(), 1u);
    EXPECT_EQ(onEnd.calls[0].at(0).AsString(), "Ann");
}

TEST_F(ScriptingTest, ScriptsRegisterClicksAndSeeRegistrationErrors) {
    // In Lua a refused registration is raised as an error instead of returned as false. Without
    // the pcall it would end Main before the button is pressed. `clicked` and `duplicate` are
    // globals so that Eval can read them once Main has returned. "Ok" is not a child of "Shop": a
    // click can be registered for an object outside the panel.
    Script("Main", R"(
function Main()
  local panel = engine.GameObject.New("Shop")
  local lb = panel:AddComponent("LuaBehaviour")
  local ok = engine.GameObject.New("Ok")
  ok:AddComponent("Button")
  lb:AddClick(ok, function(go) clicked = go.name end)
  local status, err = pcall(function() lb:AddClick(ok, function() end) end)
  duplicate = err
  engine.EventSystem.SimulateClick(ok)
  ok:GetComponent("Button"):Press()
end)");
    StartLua();
    EXPECT_EQ(Eval("clicked").AsString(), "Ok") << AllLogs();
    EXPECT_NE(Eval("duplicate").AsString().find("already registered for 'Ok'"), std::string::npos)
        << Eval("duplicate").AsString();
}

// A panel made from a template awakes while it still carries the copy's "(Clone)": the
// template's module drives it, and its end unloads the template's asset.
TEST_F(ScriptingTest, PrefabPanelIsDrivenByItsTemplatesModule) {
    Script("Main", R"(
ShopPanel = { seen = {} }
function ShopPanel.Awake(go) table.insert(ShopPanel.seen, "Awake:" .. go.name) end
function ShopPanel.Start() table.insert(ShopPanel.seen, "Start") end
function Main() end)");
    StartLua();
    std::string error;
    auto prefab = engine::Prefab::Parse("ShopPanel", R"({"name": "ShopPanel", "components": [ { "type": "LuaBehaviour" } ]})",
                                        &error);
    ASSERT_TRUE(prefab) << error;
    auto panel = prefab->Instantiate();
    ASSERT_TRUE(panel);
    // This name ends in two suffixes, "ShopPanel(Clone)(Clone)", and still has to lead to the
    // module ShopPanel.
    auto copy = engine::GameObject::Instantiate(panel);  // a copy of the copy
    ASSERT_TRUE(copy);
    // Both Awake calls come from the instantiations, before this frame; both Start calls wait for
    // it, hence the order Awake, Awake, Start, Start.
    engine::Engine::Step(0.02);
    EXPECT_EQ(Eval("table.concat(ShopPanel.seen, ',')").AsString(),
              "Awake:ShopPanel(Clone),Awake:ShopPanel(Clone)(Clone),Start,Start")
        << AllLogs();

    unloaded.clear();
    // Only the first panel goes; the copy lives on, so exactly one release and one log line are
    // expected.
    engine::Object::Destroy(panel);
    engine::Engine::Step(0.02);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"ShopPanel"}));
    EXPECT_EQ(CountLogs(engine::LogType::Log, "~ShopPanel was destroy!"), 1);
}

TEST_F(ScriptingTest, ModuleNameDropsOnlyTheCopySuffix) {
    // Suffixes are taken off the end repeatedly, so two of them still give "LoginPanel". One in
    // the middle belongs to the name, and stripping stops where nothing would remain.
    const std::pair<const char*, const char*> cases[] = {
        {"LoginPanel", "LoginPanel"},
        {"LoginPanel(Clone)", "LoginPanel"},
        {"LoginPanel(Clone)(Clone)", "LoginPanel"},
        {"(Clone)", "(Clone)"},           // nothing but the suffix: kept, never empty
        {"Shop(Clone)Panel", "Shop(Clone)Panel"},
    };
    for (const auto& [objectName, module] : cases) {
        auto go = engine::GameObject::Create(objectName);
        EXPECT_EQ(go->AddComponent<LuaBehaviour>()->ModuleName(), module) << objectName;
    }
}

// A button configured in content calls the panel's click receivers: no script code wires it.
TEST_F(ScriptingTest, PrefabWiresButtonsToTheClickReceivers) {
    Script("Main", R"(
ShopPanel = { seen = {} }
function ShopPanel.OnClick(go) table.insert(ShopPanel.seen, go and go.name or "-") end
function Main() end)");
    StartLua();  // registers LuaBehaviour and its receivers for prefabs
    std::string error;
    // Target and argument are paths from the prefab's root, "Screen", which is itself left out:
    // "ShopPanel/Buy" is the button below the panel.
    auto prefab = engine::Prefab::Parse("Shop", R"({
      "name": "Screen",
      "children": [ { "name": "ShopPanel", "components": [ { "type": "LuaBehaviour" } ],
        "children": [
          { "name": "Buy", "components": [ { "type": "Button", "events": { "onClick": [
            { "target": "ShopPanel", "component": "LuaBehaviour", "method": "OnClickEvent", "argument": "ShopPanel/Buy" } ] } } ] },
          { "name": "Close", "components": [ { "type": "Button", "events": { "onClick": [
            { "target": "ShopPanel", "component": "LuaBehaviour", "method": "OnClick" } ] } } ] }
        ] } ]
    })", &error);
    ASSERT_TRUE(prefab) << error;
    auto screen = prefab->Instantiate();
    ASSERT_TRUE(screen);
    // No frame has been stepped since the instantiation, so wired clicks must reach the module
    // before Start has run.
    screen->transform()->Find("ShopPanel/Buy")->gameObject()->GetComponent<engine::Button>()->Press();
    screen->transform()->Find("ShopPanel/Close")->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Eval("table.concat(ShopPanel.seen, ',')").AsString(), "Buy,-");

    // A listener naming a method the behaviour does not offer is refused when the prefab is read.
    EXPECT_FALSE(engine::Prefab::Parse("Bad", R"({"name": "B", "components": [ { "type": "Button", "events": {
        "onClick": [ { "target": "", "component": "LuaBehaviour", "method": "AddClick" } ] } } ] })", &error));
    // Scripts may call AddClick, but content may name only the click receivers, and the message
    // has to say which method and component type were refused.
    EXPECT_NE(error.find("unknown method 'AddClick' of component type 'LuaBehaviour'"), std::string::npos) << error;
}

// The click receivers content wires are script methods too, with the same module call.
TEST_F(ScriptingTest, ScriptsCallTheClickReceiversAsPrefabsDo) {
    Script("Main", R"(
CartPanel = { seen = {} }
function CartPanel.OnClick(go) table.insert(CartPanel.seen, go and go.name or "-") end
function Main() end)");
    StartLua();
    auto panel = engine::GameObject::Create("CartPanel");
    panel->AddComponent<LuaBehaviour>();
    auto pay = Child(*panel, "Pay");
    engine::Engine::Step(0.02);
    // Eval takes an expression, so the statements are wrapped in a function that is called at
    // once. Passing nil to OnClickEvent must look the same to the module as OnClick, giving "-"
    // both times.
    EXPECT_EQ(Eval(R"((function()
        local b = GameObject.Find("CartPanel"):GetComponent("LuaBehaviour")
        b:OnClick()
        b:OnClickEvent(GameObject.Find("Pay"))
        b:OnClickEvent(nil)
        return table.concat(CartPanel.seen, ",")
    end)())")
                  .AsString(),
              "-,Pay,-")
        << AllLogs();
}
