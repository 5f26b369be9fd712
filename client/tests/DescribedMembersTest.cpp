// Every writable member of every component type, from its one description, reaches content and
// scripts alike: set from a prefab, it reads back through the registry; set from Lua, it reads
// back too, and Lua reads what the registry holds. One loop over the catalog, not a test per
// field, so a new component is covered the day it is described.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/CoreTestFixture.h"
#include "client/App.h"
#include "platform/engine/ClassCatalog.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonValue.h"
#include "platform/engine/Prefab.h"
#include "platform/lua/State.h"
#include "scripting/LuaManager.h"
#include "ui/LoopList.h"

namespace {

using engine::ClassCatalog;
using engine::ClassDescription;
using engine::ComponentRegistry;
using engine::MemberDescription;
using engine::Value;
using engine::ValueArray;

// Compares numbers with a tolerance of 1e-4, so a value stored in a narrower type still matches,
// and an integer may match a floating-point number. Arrays must have equal lengths and match
// element by element, at any depth: [1.5, 2.5] matches [1.50001, 2.5] but not [1.5]. Everything
// else must be exactly equal.
bool Near(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) return std::fabs(a.AsDouble() - b.AsDouble()) < 1e-4;
    if (a.IsArray() && b.IsArray()) {
        if (a.AsArray().size() != b.AsArray().size()) return false;
        for (size_t i = 0; i < a.AsArray().size(); ++i)
            if (!Near(a.AsArray()[i], b.AsArray()[i])) return false;
        return true;
    }
    return a == b;
}

std::string Text(const Value& v) { return engine::JsonValue::ToJson(v).dump(); }

// The range "a to b" a member declares, if any.
std::optional<std::pair<double, double>> RangeOf(const MemberDescription& m) {
    // An empty range means the member has no bounds, and OtherNumber then takes the first
    // candidate that differs.
    if (m.range.empty()) return std::nullopt;
    // Reads three tokens: "0 to 100" gives low 0, the word "to", which is dropped, and high 100. A
    // bound that cannot be read ends up as 0.
    std::istringstream in(m.range);
    double low = 0, high = 0;
    std::string to;
    in >> low >> to >> high;
    return std::make_pair(low, high);
}

// Tries the candidates in order and takes the first that differs from `now` and lies in the range,
// both ends included. With 100 held in "0 to 100", 101 is out of range and 99 is returned. The
// fractions have exact binary forms, so the equality test below is reliable for them.
double OtherNumber(double now, const MemberDescription& m, bool whole) {
    const auto range = RangeOf(m);
    for (double candidate : whole ? std::vector<double>{now + 1, now - 1, 1, 2} : std::vector<double>{0.5, 0.25, 0.75}) {
        if (candidate == now) continue;
        if (!range || (candidate >= range->first && candidate <= range->second)) return candidate;
    }
    // No candidate fits, so the sample equals the held value; the caller's check then shows only
    // that the value is accepted and kept.
    return now;
}

// A value the member does not hold yet, written as content would write it (enumerations by
// value name), with what reading it back must give; nullopt for kinds this table leaves out.
struct Sample {
    // The two differ only for enumerations, where the name is written and the number behind it is
    // read back.
    Value written;
    Value expected;
};
// The enumeration test must come first: such a member reads as an integer, and the integer branch
// would make up a number that need not be one of its values.
std::optional<Sample> SampleFor(const MemberDescription& m, const Value& now) {
    if (!m.enumeration.empty()) {
        // The enumeration may be described by a class other than the member's own, so the whole
        // catalog is searched for it.
        for (const auto* cls : ClassCatalog::All()) {
            const auto* e = cls->FindEnumeration(m.enumeration);
            if (!e) continue;
            for (const auto& [name, value] : e->values)
                if (!now.IsInt() || value != now.AsInt()) return Sample{Value(name), Value(value)};
        }
        // Reached when no class describes the enumeration or it has no value besides the one held;
        // the member is then skipped.
        return std::nullopt;
    }
    if (now.IsBool()) return Sample{Value(!now.AsBool()), Value(!now.AsBool())};
    if (now.IsInt()) {
        const Value v(static_cast<int64_t>(OtherNumber(static_cast<double>(now.AsInt()), m, true)));
        return Sample{v, v};
    }
    if (now.IsDouble()) {
        const Value v(OtherNumber(now.AsDouble(), m, false));
        return Sample{v, v};
    }
    if (now.IsString()) return Sample{Value("probe"), Value("probe")};
    // The remaining composite kinds are told apart by the declared type name, since an array alone
    // does not say what it stands for. These samples are fixed and are not compared with the held
    // value.
    if (m.type == "Vector2") return Sample{Value(ValueArray{1.5, 2.5}), Value(ValueArray{1.5, 2.5})};
    if (m.type == "Vector3") return Sample{Value(ValueArray{1.5, 2.5, 3.5}), Value(ValueArray{1.5, 2.5, 3.5})};
    if (m.type == "Color") return Sample{Value(ValueArray{0.25, 0.5, 0.75, 1.0}), Value(ValueArray{0.25, 0.5, 0.75, 1.0})};
    if (m.type == "Rect") return Sample{Value(ValueArray{1.0, 2.0, 3.0, 4.0}), Value(ValueArray{1.0, 2.0, 3.0, 4.0})};
    if (m.type == "AnimationCurve") {
        // Two inner arrays of four numbers each, which Near compares by recursing.
        const Value curve(ValueArray{Value(ValueArray{0.0, 0.0, 0.0, 0.0}), Value(ValueArray{1.0, 2.0, 0.0, 0.0})});
        return Sample{curve, curve};
    }
    if (m.type == "list of float") return Sample{Value(ValueArray{0.5, 1.5}), Value(ValueArray{0.5, 1.5})};
    if (m.type == "list of string") return Sample{Value(ValueArray{Value("a"), Value("b")}), Value(ValueArray{Value("a"), Value("b")})};
    return std::nullopt;
}

// Arrays are left out, so vectors, colours and lists get the prefab check only. Enumerations pass,
// because their expected value is a number.
bool CrossesToLua(const Value& v) { return v.IsBool() || v.IsNumber() || v.IsString(); }

// Members whose values are bounded by another member of the same object, which content writes
// first: a dropdown's choice is one of its options.
std::vector<std::pair<std::string, Value>> Prerequisites(const std::string& member) {
    // With three options in place, a small sample such as 1 names an existing choice.
    if (member == "Dropdown.value") return {{"options", Value(ValueArray{Value("a"), Value("b"), Value("c")})}};
    return {};
}

class DescribedMembersTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Comes before InitLua, because this call puts the client's bindings into the registry.
        App::InstallSeams();
        lua_ = GameLogic::LuaManager::Instance();
        lua_->InitLua();
        ASSERT_TRUE(lua_->luaState);
        // ProbeGet and ProbeSet use ordinary indexing, so they take the same path as game scripts.
        // ProbeBound walks a dotted name from _G one part at a time with rawget, so no metatable
        // takes part; the first missing part turns the result to nil for good.
        ASSERT_TRUE(lua_->luaState->DoString(
            "function ProbeGet(o, name) return o[name] end\n"
            "function ProbeSet(o, name, value) o[name] = value end\n"
            "function ProbeBound(fullName)\n"
            "  local t = _G\n"
            "  for part in string.gmatch(fullName, '[^.]+') do t = type(t) == 'table' and rawget(t, part) or nil end\n"
            "  return t ~= nil\n"
            "end"));
    }
    void TearDown() override {
        if (lua_) lua_->Close();
        CoreTest::TearDown();
    }

    // The component of `type` on a new inactive object (so no behaviour wakes up).
    std::shared_ptr<engine::Component> Fresh(const ComponentRegistry::TypeInfo& type) {
        auto go = engine::GameObject::Create("Probe");
        go->SetActive(false);
        return go->AddComponent(type.create());
    }

    // Builds a one-component prefab in memory and runs it through the normal Parse and Instantiate
    // steps. Null means that one of them refused it, or that the component is not on the new
    // object.
    std::shared_ptr<engine::Component> FromPrefab(const ComponentRegistry::TypeInfo& type, const std::string& field,
                                                  const Value& written) {
        // The ordered type keeps insertion order, so prerequisites stay ahead of the field that
        // depends on them; the plain json type would sort the keys by name.
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& [other, value] : Prerequisites(type.name + "." + field)) fields[other] = engine::JsonValue::ToJson(value);
        fields[field] = engine::JsonValue::ToJson(written);
        nlohmann::ordered_json prefab = {{"name", "Probe"}, {"active", false}};
        prefab["components"] = {{{"type", type.name}, {"fields", fields}}};
        std::string error;
        auto parsed = engine::Prefab::Parse(type.name + "." + field, prefab.dump(), &error);
        if (!parsed) return nullptr;
        auto go = parsed->Instantiate();
        if (!go) return nullptr;
        for (const auto& c : go->components()) {
            // Through this reference typeid gives the object's dynamic type, so only a component
            // of exactly the requested type matches, not a derived one.
            const engine::Component& component = *c;
            if (std::type_index(typeid(component)) == type.type) return c;
        }
        return nullptr;
    }

    std::shared_ptr<GameLogic::LuaManager> lua_;
};

TEST_F(DescribedMembersTest, EveryWritableMemberCrossesFromPrefabsAndFromScripts) {
    // Faults are collected rather than asserted one at a time, so a single run lists every member
    // that fails.
    std::vector<std::string> faults;
    int prefabChecks = 0, luaChecks = 0;
    for (const ClassDescription* cls : ClassCatalog::All()) {
        if (!cls->isComponent) continue;
        const auto* type = ComponentRegistry::Find(cls->name);
        // Skips a class whose registered component is absent or carries a different description,
        // so that fields are not reported under the wrong class.
        if (!type || type->description != cls) continue;
        for (const auto& [name, field] : type->fields) {
            // A reference needs an object to point at, a field without a getter cannot be read
            // back, and one without a member description gives SampleFor nothing to work from.
            if (field.reference || !field.get || !field.member) continue;
            auto fresh = Fresh(*type);
            ASSERT_TRUE(fresh) << cls->name;
            const auto sample = SampleFor(*field.member, field.get(*fresh));
            if (!sample) continue;
            const std::string where = cls->name + "." + name;

            ++prefabChecks;
            auto made = FromPrefab(*type, name, sample->written);
            if (!made) {
                faults.push_back(where + ": a prefab setting it to " + Text(sample->written) + " was refused");
            } else if (!Near(field.get(*made), sample->expected)) {
                faults.push_back(where + ": from a prefab " + Text(sample->written) + " reads back " + Text(field.get(*made)));
            }
            // Members with prerequisites stop here because only FromPrefab writes those; from Lua,
            // a dropdown would be given a choice without its options.
            if (!CrossesToLua(sample->expected) || !Prerequisites(where).empty()) continue;
            // A component with no table under its full name in Lua is skipped, not counted as a
            // fault.
            if (!lua_->luaState->CallFunction("ProbeBound", {Value(cls->fullName)}).AsBool()) continue;

            ++luaChecks;
            // A new component still holds its initial value, so a write from Lua that gets lost
            // shows up as a mismatch.
            auto scripted = Fresh(*type);
            const Value object = Value::FromObject(scripted);
            lua_->luaState->CallFunction("ProbeSet", {object, Value(name), sample->expected});
            if (!Near(field.get(*scripted), sample->expected))
                faults.push_back(where + ": set from Lua to " + Text(sample->expected) + " reads back " +
                                 Text(field.get(*scripted)));
            // Compared with what the object holds, not with the sample, so a broken getter is
            // reported separately from a broken setter.
            const Value seen = lua_->luaState->CallFunction("ProbeGet", {object, Value(name)});
            if (!Near(seen, field.get(*scripted)))
                faults.push_back(where + ": Lua reads " + Text(seen) + " where the object holds " + Text(field.get(*scripted)));
        }
    }
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " member(s) do not cross:\n" << all;
    // The table reaches the components content uses, not a handful of them.
    EXPECT_GT(prefabChecks, 200) << "prefab checks";
    // These minimums catch checks that are silently skipped: if ProbeBound returned false for
    // every class, there would be no Lua faults and the test would otherwise pass.
    EXPECT_GT(luaChecks, 150) << "Lua checks";
}

}  // namespace

namespace {

// The list's template and parent are objects of the prefab, named by path; its mode by name.
constexpr const char* LIST_PREFAB = R"({"name": "List", "active": false,
  "components": [{"type": "LoopList", "fields": {"item": "Content/Item", "content": "Content", %s}}],
  "children": [{"name": "Content", "children": [{"name": "Item"}]}]})";

// Splices the text in as it is, so `fields` must be complete JSON members without a trailing
// comma, such as "viewCount": 2.5.
std::string ListPrefab(const std::string& fields) {
    std::string text = LIST_PREFAB;
    text.replace(text.find("%s"), 2, fields);
    return text;
}

TEST_F(DescribedMembersTest, PrefabsNameObjectsByPathAndEnumerationsByNameAndCopiesKeepTheirOwnObjects) {
    // The name and the number 1 must select the same enumeration value.
    for (const char* mode : {R"("_LoopListType": "singleDir")", R"("_LoopListType": 1)"}) {
        SCOPED_TRACE(mode);
        auto prefab = engine::Prefab::Parse("list.prefab", ListPrefab(mode), nullptr);
        ASSERT_TRUE(prefab);
        auto go = prefab->Instantiate();
        ASSERT_TRUE(go) << AllLogs();
        auto list = go->GetComponent<LoopList>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->_LoopListType, LoopList::loopListType::singleDir);
        // Compares object identity: the path is resolved from the prefab's root to the very child
        // that was created with it.
        EXPECT_EQ(list->item.get(), go->transform()->Find("Content/Item")->gameObject());
        // A copy's references point into the copy, not back at the original.
        auto copy = engine::GameObject::Instantiate(go);
        ASSERT_TRUE(copy);
        auto copied = copy->GetComponent<LoopList>();
        EXPECT_EQ(copied->item.get(), copy->transform()->Find("Content/Item")->gameObject());
        EXPECT_EQ(copied->content.get(), copy->transform()->Find("Content")->gameObject());
    }
}

TEST_F(DescribedMembersTest, RefusedValuesSayWhatTheFieldTakesInPrefabsAndScripts) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("_LoopListType": "Sideways")", "one of Loop (0), singleDir (1) expected"},
        {R"("_LoopListType": 7)", "one of Loop (0), singleDir (1) expected"},
        {R"("viewCount": -3)", "a number from 0 to 100 expected"},
        {R"("viewCount": 2.5)", "a whole number expected"},
        {R"("item": "Nowhere")", "no object at 'Nowhere'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Cleared for each case, so the count of one below covers this case's error alone.
        ClearLogs();
        auto prefab = engine::Prefab::Parse("list.prefab", ListPrefab(c.fields), nullptr);
        ASSERT_TRUE(prefab);
        // Parse accepts the well-formed text; the bad value is refused here, with a null result
        // and exactly one matching error.
        EXPECT_EQ(prefab->Instantiate(), nullptr);
        EXPECT_EQ(CountLogs(engine::LogType::Error, c.message), 1) << AllLogs();
    }
    // The same bound from a script: an error naming the field, the value left as it was.
    auto go = engine::GameObject::Create("List");
    auto list = go->AddComponent<LoopList>();
    // Starting from 3 tells a refused write from a clamped one, since clamping -3 to the range
    // would leave 0.
    list->viewCount = 3;
    ClearLogs();
    lua_->luaState->CallFunction("ProbeSet", {Value::FromObject(list), Value("viewCount"), Value(-3)});
    EXPECT_EQ(list->viewCount, 3);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "bad value for 'LoopList.viewCount' (a number from 0 to 100 expected)"), 1)
        << AllLogs();
}

}  // namespace
