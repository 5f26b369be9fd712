/*
 * Turns prefab JSON into live object trees and checks that bad content is refused without leaving
 * objects behind. Refusal comes at two stages: Parse rejects bad syntax, unknown keys and unknown
 * type, field, event or method names, while Instantiate rejects values out of range, listener
 * targets that aren't there and types unregistered since parsing. The fixture registers two small
 * component types so that content can name them, and its base collects the log lines that the
 * tests count. The last tests cover the nesting limit, which prefab field values and data assets
 * share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonNesting.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/tests/EngineTestSupport.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"

namespace engine {
namespace {

// A widget model with two configured fields; Awake records what it saw.
class Label : public Behaviour {
public:
    std::string text;
    int size = 0;
    std::string textAtAwake;
    int childrenAtAwake = -1;

    // Gives the registry the names that content may use. The range on size is what makes -3 fail
    // in the refused value test.
    static void Describe(auto& d) {
        d.Class("Label", "a test widget", BaseClass<Behaviour>);
        d.Configured("text", "its text", &Label::text);
        d.Configured("size", "its size", &Label::size, Range<int>{0, 500});
    }

protected:
    // Takes a snapshot, so a test can tell what was in place when Awake ran from what was set
    // later. A child count of -1 means that Awake has not run.
    void Awake() override {
        textAtAwake = text;
        childrenAtAwake = transform()->childCount();
    }
};

// Has no Describe and is not registered, yet can still be added from code; only copying it needs
// the registry.
class Unregistered : public Behaviour {};

// A receiver that content may wire a widget event to; records the argument's object name.
class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    // Keeps the calls in order and writes "-" for a null argument, so a listener wired without an
    // argument still leaves an entry.
    void Hear(std::shared_ptr<GameObject> argument) { calls.push_back(argument ? argument->name() : "-"); }

    static void Describe(auto& d) {
        d.Class("Receiver", "a test receiver", BaseClass<Behaviour>);
        // Listeners in content find the method by this name; another name, such as "Shout", is
        // refused at parsing.
        d.Method("Hear", "records the argument's name", &Receiver::Hear);
    }
};

class PrefabTest : public testing::EngineTest {
protected:
    // The base goes first, so its reset is done and its log sink is in place before the types are
    // registered. TearDown undoes the steps in reverse.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Label>();
        ComponentRegistry::Register<Receiver>();
    }
    void TearDown() override {
        ComponentRegistry::Unregister("Receiver");
        // One test unregisters Label itself, so this call must also accept a name that is already
        // gone.
        ComponentRegistry::Unregister("Label");
        EngineTest::TearDown();
    }
};

// Title is a disabled component on an active object and Hidden is an inactive object, so the two
// flags are checked apart. The scale gives two numbers only, which leaves z at 0: (2, 2, 0).
constexpr const char* kPanel = R"({
  "name": "Panel", "tag": "UI", "layer": 5, "position": [1, 2, 3], "scale": [2, 2],
  "components": [ { "type": "Label", "fields": { "text": "Hello", "size": 14 } } ],
  "children": [
    { "name": "Title", "components": [ { "type": "Label", "enabled": false, "fields": { "text": "T" } } ] },
    { "name": "Hidden", "active": false, "rotation": [0, 90, 0] }
  ]
})";

TEST_F(PrefabTest, ParsesAndInstantiatesATree) {
    std::string error;
    auto prefab = Prefab::Parse("panel.prefab", kPanel, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto go = prefab->Instantiate();
    ASSERT_NE(go, nullptr);
    // Each instantiation adds the suffix to the root's name, so copying this instance below yields
    // it twice. Children keep their plain names, which is why Find("Title") works.
    EXPECT_EQ(go->name(), "Panel(Clone)");
    EXPECT_EQ(go->tag(), "UI");
    EXPECT_EQ(go->layer(), 5);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 0));
    auto label = go->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size, 14);
    EXPECT_EQ(label->textAtAwake, "Hello") << "fields are set before Awake";
    EXPECT_EQ(label->childrenAtAwake, 2) << "children exist before Awake";
    auto title = go->transform()->Find("Title")->gameObject()->GetComponent<Label>();
    EXPECT_FALSE(title->enabled());
    // Disabling a component doesn't hold back its Awake, as its object is active.
    EXPECT_TRUE(title->isAwake());
    Transform* hidden = go->transform()->Find("Hidden");
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_NEAR(hidden->localEulerAngles().y, 90, 1e-3);

    // Under a parent, and a copy of a live object.
    auto parent = GameObject::Create("Canvas");
    auto second = GameObject::Instantiate(*prefab, parent->transform());
    EXPECT_EQ(second->transform()->parent(), parent->transform());
    // Changed on the live object, not in the prefab: a copy that went back to the prefab would
    // read "Hello". The copy's Awake must already see the new text, so copied fields are also set
    // before it runs.
    label->text = "changed";
    auto clone = GameObject::Instantiate(go);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Panel(Clone)(Clone)");
    EXPECT_EQ(clone->GetComponent<Label>()->textAtAwake, "changed");
    EXPECT_EQ(clone->transform()->childCount(), 2);
    EXPECT_FALSE(clone->transform()->Find("Title")->gameObject()->GetComponent<Label>()->enabled());
}

TEST_F(PrefabTest, BadDocumentsAreRefusedWithAClearError) {
    struct Case {
        const char* json;
        const char* expectedError;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"tag": "x"})", "needs a \"name\""},
        {R"({"name": "A", "colour": 1})", "unknown key \"colour\""},
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        {R"({"name": "A", "components": [{"type": "Label", "fields": {"colour": 1}}]})", "unknown field 'colour'"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "X"}]}]})", "A/B: unknown component type"},
        {R"({"name": "A", "position": [1]})", "\"position\" must be an array"},
        {R"({"name": "A", "active": "yes"})", "\"active\" must be true or false"},
        {R"({"name": "A", "components": [{"type": "Button", "events": {"onPress": []}}]})", "unknown event 'onPress'"},
        {R"({"name": "A", "components": [{"type": "Button", "events": {"onClick": [{"component": "Receiver", "method": "Shout"}]}}]})",
         "unknown method 'Shout' of component type 'Receiver'"},
        {R"({"name": "A", "components": [{"type": "Button", "events": {"onClick": [{"component": "Nope", "method": "Hear"}]}}]})",
         "a listener needs a known \"component\""},
        {R"({"name": "A", "components": [{"type": "Button", "events": {"onClick": [{"component": "Receiver", "method": "Hear", "mode": "x"}]}}]})",
         "unknown listener key \"mode\""},
    };
    // Each message must name the document as well as the reason. For a nested object it also gives
    // the path, as in "A/B" for child B of A.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Prefab::Parse("bad.prefab", c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << c.json << " -> " << error;
        EXPECT_NE(error.find("bad.prefab"), std::string::npos) << error;
    }
    // Exactly one error line per case: a refusal that logged nothing, or logged again at each
    // level of the tree, would break the count.
    EXPECT_EQ(CountLogs(LogType::Error, "bad.prefab"), static_cast<int>(std::size(cases)));
    std::string deep = R"({"name":"n","children":[)";
    for (int i = 0; i < 100; ++i) deep += R"({"name":"n","children":[)";
    // One opening stands before the loop and 100 come from it, so 101 closings balance them. The
    // text is then valid JSON with a name at each level, and only its depth is left to refuse.
    // Parse must also take a null error pointer.
    for (int i = 0; i < 101; ++i) deep += "]}";
    EXPECT_EQ(Prefab::Parse("deep.prefab", deep, nullptr), nullptr);
}

TEST_F(PrefabTest, WidgetEventsCallTheMethodsTheContentNames) {
    std::string error;
    auto prefab = Prefab::Parse("wired.prefab", R"({
      "name": "Panel", "components": [ { "type": "Receiver" } ],
      "children": [
        { "name": "Ok", "components": [ { "type": "Button", "events": { "onClick": [
          { "target": "", "component": "Receiver", "method": "Hear", "argument": "Ok" },
          { "target": "", "component": "Receiver", "method": "Hear" } ] } } ] },
        { "name": "Sound", "components": [ { "type": "Toggle", "events": { "onValueChanged": [
          { "target": "", "component": "Receiver", "method": "Hear", "argument": "Sound" } ] } } ] }
      ]
    })", &error);
    ASSERT_TRUE(prefab) << error;
    auto panel = prefab->Instantiate();
    ASSERT_TRUE(panel);
    auto receiver = panel->GetComponent<Receiver>();
    panel->transform()->Find("Ok")->gameObject()->GetComponent<Button>()->Press();
    panel->transform()->Find("Sound")->gameObject()->GetComponent<Toggle>()->set_isOn(true);
    // An empty target means the instance's root, where the Receiver sits. The button's listeners
    // run in the order written, the second with no argument; switching the toggle on then adds
    // "Sound".
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ok", "-", "Sound"}));

    // Two instances are wired each to their own receiver.
    auto other = prefab->Instantiate();
    other->transform()->Find("Ok")->gameObject()->GetComponent<Button>()->Press();
    // Targets are resolved anew for each instance: the second button adds two calls to its own
    // receiver, and the first receiver stays at three.
    EXPECT_EQ(other->GetComponent<Receiver>()->calls.size(), 2u);
    EXPECT_EQ(receiver->calls.size(), 3u);

    // A target path without the named component: the instance is refused and nothing is left.
    auto missing = Prefab::Parse("missing.prefab", R"({"name": "M", "components": [ { "type": "Button", "events": {
        "onClick": [ { "target": "Nowhere", "component": "Receiver", "method": "Hear" } ] } } ] })", &error);
    // Parsing succeeds because the component and method names are known; whether the path leads to
    // a Receiver is found out only at instantiation.
    ASSERT_TRUE(missing) << error;
    EXPECT_EQ(missing->Instantiate(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "no Receiver at 'Nowhere' for Hear"), 1);
    EXPECT_EQ(GameObject::Find("M(Clone)"), nullptr);
}

TEST_F(PrefabTest, RefusedFieldValueLeavesNothingBehind) {
    auto prefab = Prefab::Parse("p", R"({"name": "P", "children": [
        {"name": "C", "components": [{"type": "Label", "fields": {"size": -3}}]}]})", nullptr);
    ASSERT_NE(prefab, nullptr);
    // The value -3 lies outside 0..500, which is checked when the field is set, not at parsing.
    // The fault is in child C, yet root P has to go too, so no root objects may remain.
    EXPECT_EQ(prefab->Instantiate(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "field 'size'"), 1);
    EXPECT_TRUE(SceneManager::GetRootObjects().empty());

    auto good = Prefab::Parse("g", R"({"name": "G", "components": [{"type": "Label"}]})", nullptr);
    // Unregistering between Parse and Instantiate shows that a parsed prefab doesn't keep its
    // types usable: Instantiate has to check the registry again and fail with an error.
    ComponentRegistry::Unregister("Label");
    EXPECT_EQ(good->Instantiate(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "no longer registered"), 1);
}

TEST_F(PrefabTest, CopyOfUnregisteredComponentFails) {
    auto go = GameObject::Create("src");
    go->AddComponent<Unregistered>();
    EXPECT_EQ(GameObject::Instantiate(go), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "not registered"), 1);
    // The one root left is the source itself; a half-made copy would make it two.
    EXPECT_EQ(SceneManager::GetRootObjects().size(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Component field values and data assets from content nest as deep as an attacker likes: a
// million brackets must come back as a clear error naming the file, not a stack overflow.
std::string Brackets(size_t depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

TEST_F(PrefabTest, DeeplyNestedFieldValueIsRefusedWithTheFileName) {
    // The first depth, 1,048,576, would exhaust the stack if each level took a call; the second is
    // the first value past the limit.
    for (size_t depth : {size_t{1} << 20, JsonNesting::MAX_CONTENT_DEPTH + 1}) {
        SCOPED_TRACE(depth);
        const std::string json = R"({"name": "P", "components": [{"type": "Label", "fields": {"text": )" +
                                 Brackets(depth, '[', ']') + "}}]}";
        std::string error;
        EXPECT_EQ(Prefab::Parse("deep.prefab", json, &error), nullptr);
        EXPECT_NE(error.find("deep.prefab"), std::string::npos) << error;
        EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
    }
    // At the limit the value is still read (and then refused by the field's own check).
    const std::string atLimit = R"({"name": "P", "components": [{"type": "Label", "fields": {"text": )" +
                                Brackets(JsonNesting::MAX_CONTENT_DEPTH, '[', ']') + "}}]}";
    // Four levels of the document surround the value, so the whole text nests deeper than the
    // limit and still passes: the limit applies to the field's value alone. Parse's result is
    // ignored, as only the reason for a refusal matters here.
    std::string error;
    Prefab::Parse("edge.prefab", atLimit, &error);
    EXPECT_EQ(error.find("nests deeper"), std::string::npos) << error;
}

TEST(JsonNestingTest, CountsBracketsOutsideStringsOnly) {
    const struct {
        const char* text;
        size_t depth;
    } cases[] = {
        {"", 0}, {"1", 0}, {"[]", 1}, {"[[{}]]", 3}, {"[1,[2],[3]]", 2}, {R"(["[[[[", "\"[["])", 1},
        {R"({"a\\": [[]]})", 3}, {"[[[", 3}, {"]]][", 1},
    };
    // An escaped quote doesn't end a string, so the brackets after it don't count, while an
    // escaped backslash leaves the next quote to close it. Unclosed brackets count as far as they
    // go, and surplus closing ones don't take the depth below 0: "]]][" gives 1.
    for (const auto& c : cases) EXPECT_EQ(JsonNesting::DepthOf(c.text), c.depth) << c.text;
    EXPECT_EQ(JsonNesting::DepthOf(Brackets(size_t{1} << 20, '{', '}')), size_t{1} << 20);
}

TEST(DataAssetTest, DeeplyNestedDocumentIsRefusedWithTheFileName) {
    // Here the brackets are the whole document, so its outermost array is the first level counted.
    for (size_t depth : {size_t{1} << 20, JsonNesting::MAX_CONTENT_DEPTH + 1}) {
        std::string error;
        EXPECT_EQ(DataAsset::Parse("paths.json", Brackets(depth, '[', ']'), &error), nullptr);
        EXPECT_NE(error.find("paths.json"), std::string::npos) << error;
        EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
    }
    std::string error;
    // The limit is inclusive. Unlike a prefab, a data asset may have an array at its root.
    EXPECT_NE(DataAsset::Parse("ok.json", Brackets(JsonNesting::MAX_CONTENT_DEPTH, '[', ']'), &error), nullptr) << error;
}

}  // namespace
}  // namespace engine
