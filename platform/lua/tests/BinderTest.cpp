/*
 * Checks the class binder from both sides: scripts use bound C++ types, and the tests compare the
 * returned Values, the error messages and the state of the C++ objects. The BinderTest fixture
 * registers one shared set of classes before each test, then Eval runs snippets that should
 * succeed and ErrorOf those that should fail. Static counters and a bound static variable let the
 * tests see destruction and writes from Lua, so SetUp resets them. The standalone tests open their
 * own state because they depend on a particular order of registration.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Object.h"
#include "platform/lua/Binder.h"
#include "platform/lua/tests/LuaFixture.h"

namespace {

using engine::Value;

// A small engine-object hierarchy and helpers, shaped like the framework's bound classes.
class Component : public engine::Object {
public:
    explicit Component(std::string name = "component") : engine::Object(std::move(name)) {}
    int Id() const { return id; }
    // Bound on Component alone, so a script calling it on a Button shows that virtual dispatch
    // works through the bound member pointer.
    virtual std::string Kind() const { return "component"; }
    int id = 1;
};

// Has both shapes of callback storage, a list and a single pointer, which the binder exposes
// through the same AddCallbackField.
class Button : public Component {
public:
    using Component::Component;
    std::string Kind() const override { return "button"; }
    void SetText(const std::string& t) { text = t; }
    std::string text;
    std::vector<engine::CallablePtr> onClick;
    engine::CallablePtr onHover;
    void Click() {
        // Iterates over a copy, so a handler may change onClick during the click without
        // invalidating the loop. The button must be owned by a shared_ptr, since each handler
        // receives it through shared_from_this.
        auto handlers = onClick;
        for (auto& h : handlers) h->Call({Value::FromObject(std::static_pointer_cast<Button>(shared_from_this()))});
    }
};

// A plain value type outside the engine::Object hierarchy. Scaled returns a new Vec, which covers
// objects handed to Lua by value.
struct Vec {
    Vec(double x_ = 0, double y_ = 0) : x(x_), y(y_) {}
    double x, y;
    double Length2() const { return x * x + y * y; }
    Vec Scaled(double k) const { return Vec(x * k, y * k); }
};

// The gap before 7 makes a mix-up of an enumerator's value with its position visible.
enum class Mode { Off = 0, On = 1, Auto = 7 };

// Also serves as the C++ type behind the Util class in the bindings, which has only static members
// and constants.
struct Counters {
    static inline int created = 0;
    static inline int destroyed = 0;
};

// Copies are not counted as created but are counted when destroyed, so a stray copy would push
// destroyed too high.
struct Tracked {
    Tracked() { ++Counters::created; }
    ~Tracked() { ++Counters::destroyed; }
};

int staticCounter = 3;

class BinderTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        Counters::created = Counters::destroyed = 0;
        // Component gets no constructor, so scripts obtain a plain one through MakeComponent.
        // Button's text has a getter but no setter, which the read-only error case relies on.
        // Button names Component as its base and is registered after it.
        lua::Binder(state)
            .BeginNamespace("GameLogic")
            .BeginClass<Component>("Component")
            .AddMethod("Id", &Component::Id)
            .AddMethod("Kind", &Component::Kind)
            .AddField("id", &Component::id)
            .AddProperty("name", [](const Component& c) { return c.name(); },
                         [](Component& c, std::string n) { c.set_name(std::move(n)); })
            .AddMethod("Destroy", [](Component& c) { c.MarkDestroyed(); })
            .EndClass()
            .BeginClass<Button, Component>("Button")
            .AddConstructor<std::string>()
            .AddMethod("SetText", &Button::SetText)
            .AddProperty("text", [](const Button& b) { return b.text; })
            .AddCallbackField("onClick", &Button::onClick)
            .AddCallbackField("onHover", &Button::onHover)
            .AddMethod("Click", &Button::Click)
            .EndClass()
            .BeginClass<Vec>("Vec")
            .AddConstructor<double, double>()
            .AddField("x", &Vec::x)
            .AddField("y", &Vec::y)
            .AddMethod("Length2", &Vec::Length2)
            .AddMethod("Scaled", &Vec::Scaled)
            .EndClass()
            .BeginClass<Tracked>("Tracked")
            .AddConstructor<>()
            .EndClass()
            .AddEnum<Mode>("Mode", {{"Off", Mode::Off}, {"On", Mode::On}, {"Auto", Mode::Auto}})
            .BeginClass<Counters>("Util")
            .AddStaticFunction("Random", [](int lo, int hi) { return lo + hi; })
            .AddStaticFunction("Concat", [](const std::string& a, std::optional<std::string> b) { return a + b.value_or("-"); })
            .AddStaticFunction("Throw", []() -> int { throw std::runtime_error("native boom"); })
            .AddStaticFunction("Pick", [](int) { return std::string("int"); },
                               [](const std::string&) { return std::string("string"); },
                               [](int, int) { return std::string("two"); },
                               [](std::shared_ptr<Component>) { return std::string("component"); })
            .AddStaticFunction("MakeComponent", [](bool button) -> std::shared_ptr<Component> {
                // The static return type is Component in both branches; only the object itself
                // tells that this one is a Button.
                if (button) return std::make_shared<Button>("made");
                return std::make_shared<Component>("plain");
            })
            .AddStaticFunction("NameOf", [](const Component& c) { return c.name(); })
            .AddStaticFunction("Modes", [](Mode m) { return static_cast<int>(m) * 2; })
            .AddStaticFunction("Sum", [](std::vector<int> v) {
                int s = 0;
                for (int i : v) s += i;
                return s;
            })
            .AddStaticFunction("Echo", [](Value v) { return v; })
            .AddStaticField("counter", &staticCounter)
            .AddStaticProperty("version", []() { return std::string("1.0"); })
            .AddConstant("MAX", 99)
            .EndClass()
            .EndNamespace();
        staticCounter = 3;
    }

    // Runs code that must fail and returns the last reported message. With no report it returns an
    // empty string, so the caller's search for a text fails instead of reading an empty list.
    std::string ErrorOf(const std::string& code) {
        errors.clear();
        EXPECT_FALSE(state.DoString(code, "=test")) << code;
        return errors.empty() ? std::string() : errors.back().message;
    }
};

// Classes and enums are reachable by the full namespace path and by their short name.
TEST_F(BinderTest, StaticFunctionsFieldsAndPropertiesUnderNamespaceAndShortName) {
    EXPECT_EQ(Eval("return GameLogic.Util.Random(2, 3)"), Value(5));
    EXPECT_EQ(Eval("return Util.Random(2, 3)"), Value(5));
    EXPECT_EQ(Eval("return Util.Random('2', 3.9)"), Value(5));  // numeric strings pass, as in the Lua API
    // An omitted optional argument arrives as nullopt and becomes "-", so the parts are "ab" and
    // "a-".
    EXPECT_EQ(Eval("return Util.Concat('a', 'b') .. Util.Concat('a')"), Value("aba-"));
    EXPECT_EQ(Eval("return Util.counter"), Value(3));
    Eval("Util.counter = 11");
    // The field is bound by address, so the assignment in Lua changes the C++ variable itself.
    EXPECT_EQ(staticCounter, 11);
    EXPECT_EQ(Eval("return Util.version .. Util.MAX"), Value("1.099"));
    EXPECT_NE(ErrorOf("Util.version = '2'").find("property 'GameLogic.Util.version' is read-only"), std::string::npos);
    // Constants refuse assignment and keep their value; other names may still be added.
    EXPECT_NE(ErrorOf("Util.MAX = 1").find("constant 'GameLogic.Util.MAX' is read-only"), std::string::npos);
    EXPECT_EQ(Eval("return Util.MAX"), Value(99));
    // The constant is absent from the table proper. Lua consults __newindex only for absent keys,
    // so storing it directly would let an assignment overwrite it unnoticed.
    EXPECT_EQ(Eval("return rawget(Util, 'MAX')"), Value());
    // Enumerators are plain numbers in Lua: 7 + 1 = 8, and below Modes doubles 7 to 14.
    EXPECT_EQ(Eval("return Mode.Auto + GameLogic.Mode.On"), Value(8));
    EXPECT_EQ(Eval("return Util.Modes(Mode.Auto)"), Value(14));
    EXPECT_EQ(Eval("return Util.Sum({1, 2, 3})"), Value(6));
    EXPECT_EQ(Eval("return Util.Echo({a = {1}})")["a"], Value(engine::ValueArray{1}));
}

// Some cases look alike but differ. Concat refuses the number 5 although Random accepts the
// numeric string '2'. SetText called with a dot takes 5 as self, not as the text. In Sum the outer
// table is fine and its element 'two' is what fails, yet the message names the whole argument.
TEST_F(BinderTest, WrongArgumentsRaiseLuaErrorsNamingFunctionAndArgument) {
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"Util.Random(1, 'x')", "bad argument #2 to 'Util.Random' (number expected, got string)"},
        {"Util.Random()", "bad argument #1 to 'Util.Random' (number expected, got no value)"},
        {"Util.Concat(5)", "bad argument #1 to 'Util.Concat' (string expected, got number)"},
        {"Util.NameOf(Vec.New(1, 2))", "bad argument #1 to 'Util.NameOf' (Component expected, got Vec)"},
        {"Util.NameOf(nil)", "bad argument #1 to 'Util.NameOf' (Component expected, got nil)"},
        {"Util.Sum({1, 'two'})", "bad argument #1 to 'Util.Sum' (table expected, got table)"},
        {"Button.New('b').SetText(5)", "bad self to 'Button.SetText' (Button expected, got number)"},
        {"local b = Button.New('b'); b:SetText({})", "bad argument #1 to 'Button.SetText' (string expected, got table)"},
        {"local v = Vec.New(1, 2); v.Length2(Button.New('x'))", "bad self to 'Vec.Length2' (Vec expected, got Button)"},
        {"Util.Throw()", "Util.Throw: native boom"},
        {"Util.Pick(true)", "no overload of 'Util.Pick' matches the arguments (boolean)"},
        {"Button.New('b').text = 'x'", "property 'Button.text' is read-only"},
        {"Button.New('b').nothing = 1", "cannot set 'nothing' on Button: no such field or property"},
        {"Button.New('b').onClick = 5", "bad value for 'Button.onClick' (function expected, got number)"},
    };
    for (const auto& c : cases) {
        std::string message = ErrorOf(c.code);
        // Looks for the expected text anywhere in the message, so a position put in front of it
        // does not matter.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.code << " -> " << message;
    }
    // The errors above must leave the state usable.
    EXPECT_EQ(Eval("return 'still running'"), Value("still running"));
}

TEST_F(BinderTest, ObjectsHaveMethodsPropertiesAndFields) {
    // Calling the class works like New. The write to id shows up twice, through the method Id()
    // and through the field, hence "4242" in the result.
    EXPECT_EQ(Eval(R"(
        local b = Button('ok')
        b:SetText('hello')
        b.id = 42
        b.name = 'renamed'
        return b.text .. b:Id() .. b.id .. b.name .. b:Kind()
    )"),
              Value("hello4242renamedbutton"));
    // v stays (3, 4) and w starts as (6, 8), so after the increment the sum is 25 + 7 = 32.
    EXPECT_EQ(Eval("local v = Vec.New(3, 4); local w = v:Scaled(2); w.x = w.x + 1; return v:Length2() + w.x"), Value(32));
    // Reading an unknown name gives nil, whereas assigning to one raises an error, as the cases of
    // the previous test show.
    EXPECT_EQ(Eval("return Button.New('b').missing"), Value());
    // Methods come from the class, so two lookups yield the same function value.
    EXPECT_EQ(Eval("local b = Button.New('b'); return GameLogic.Button.SetText == b.SetText"), Value(true));
}

// A Button is accepted where a Component is expected, both by reference and by shared_ptr. In the
// other direction, an object returned as Component offers SetText only when it really is a Button.
TEST_F(BinderTest, InheritanceAndDynamicTypeOfReturnedObjects) {
    EXPECT_EQ(Eval("return Util.NameOf(Button.New('btn'))"), Value("btn"));
    EXPECT_EQ(Eval("return Util.Pick(Button.New('btn'))"), Value("component"));
    EXPECT_EQ(Eval("local b = Util.MakeComponent(true); b:SetText('t'); return b.text .. b:Kind()"), Value("tbutton"));
    EXPECT_EQ(Eval("return tostring(Util.MakeComponent(false)):match('^Component')"), Value("Component"));
    EXPECT_EQ(Eval("return Util.MakeComponent(false).SetText"), Value());
}

TEST_F(BinderTest, OverloadsChooseByCountAndType) {
    // '5' picks the string overload although an int parameter alone would accept it. Two arguments
    // select by count.
    EXPECT_EQ(Eval("return Util.Pick(1) .. Util.Pick('s') .. Util.Pick('5') .. Util.Pick(1, 2)"),
              Value("intstringstringtwo"));
}

// Pushing one object twice must give values that compare equal in Lua, while another Button
// differs.
TEST_F(BinderTest, ObjectIdentityAndIsNull) {
    auto button = std::make_shared<Button>("shared");
    state.Push(Value::FromObject(button));
    lua_setglobal(state.L(), "b1");
    state.Push(Value::FromObject(button));
    lua_setglobal(state.L(), "b2");
    EXPECT_EQ(Eval("return b1 == b2, rawequal(b1, b2)"), Value(true));
    EXPECT_EQ(Eval("return b1 == Button.New('other')"), Value(false));
    EXPECT_EQ(Eval("return IsNull(b1)"), Value(false));
    // The C++ object is still alive here, held by this shared_ptr. IsNull must therefore follow
    // the destroyed mark and not the lifetime, and tostring can still show the name.
    button->MarkDestroyed();
    EXPECT_EQ(Eval("return IsNull(b1)"), Value(true));
    EXPECT_EQ(Eval("return tostring(b1)"), Value("Button \"shared\" (destroyed)"));
    // Scripts see the class name in place of the real metatable.
    EXPECT_EQ(Eval("return getmetatable(b1)"), Value("Button"));
    // Back in C++ the object is the same one.
    Value back = Eval("return b2");
    EXPECT_EQ(back.AsRef().As<Button>(), button);
}

TEST_F(BinderTest, CollectorDropsTheObjectReference) {
    // Makes two objects, one by New and one by calling the class. Only the one in the global keep
    // is still reachable at the collection, so one is destroyed there and the other when the state
    // closes.
    Eval("local t = Tracked.New(); t = nil; keep = Tracked()");
    state.Collect();
    EXPECT_EQ(Counters::created, 2);
    EXPECT_EQ(Counters::destroyed, 1);
    state.Close();
    EXPECT_EQ(Counters::destroyed, 2);
}

// Covers assignment, + and -, Add and Remove on the list, then the single callback.
TEST_F(BinderTest, CallbackFieldsAssignAddAndRemove) {
    auto button = std::make_shared<Button>("b");
    state.Push(Value::FromObject(button));
    lua_setglobal(state.L(), "btn");
    Eval(R"(
        log = {}
        function first(b) log[#log + 1] = 'first:' .. b.name end
        function second() log[#log + 1] = 'second' end
        btn.onClick = first
        btn.onClick = btn.onClick + second
        btn.onClick:Add(second)
    )");
    // Duplicates are kept: first, second and second again make three entries.
    EXPECT_EQ(button->onClick.size(), 3u);
    button->Click();
    EXPECT_EQ(Eval("return table.concat(log, ',')"), Value("first:b,second,second"));
    // Subtracting second drops one of its two entries. Removing first then leaves one; had both
    // copies of second gone, n would be 0.
    Eval("btn.onClick = btn.onClick - second; btn.onClick:Remove(first); n = #btn.onClick");
    EXPECT_EQ(Eval("return n"), Value(1));
    Eval("btn.onClick = nil");
    EXPECT_TRUE(button->onClick.empty());
    // Removing a function that is not the one stored leaves the callback in place; removing the
    // stored one resets the pointer to null.
    Eval("btn.onHover = second; btn.onHover:Remove(first)");
    EXPECT_TRUE(button->onHover != nullptr);
    Eval("btn.onHover:Remove(second)");
    EXPECT_EQ(button->onHover, nullptr);
    EXPECT_NE(ErrorOf("btn.onClick = btn.onHover").find("callback list of another field"), std::string::npos);
}

TEST_F(BinderTest, CallbacksFromAClosedStateDoNothing) {
    auto button = std::make_shared<Button>("b");
    state.Push(Value::FromObject(button));
    lua_setglobal(state.L(), "btn");
    Eval("btn.onClick = function() clicked = true end");
    state.Close();
    // The entry outlives the state and merely turns invalid. ASSERT ends the test on a wrong size,
    // before element 0 is read.
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_FALSE(button->onClick[0]->IsValid());
    button->Click();  // inert: no crash, nothing called
}

// Beginning a class again for the same type must extend the first registration: v is added after
// Derived exists, and Twice from the first round still works.
TEST(BinderStandalone, PropertiesAddedToABaseLaterReachDerivedObjects) {
    lua::State state;
    ASSERT_TRUE(state.Open());
    struct Base {
        int v = 4;
        int Twice() const { return v * 2; }
    };
    struct Derived : Base {};
    lua::Binder binder(state);
    binder.BeginClass<Base>("Base").AddMethod("Twice", &Base::Twice).EndClass();
    binder.BeginClass<Derived, Base>("Derived").AddConstructor<>().EndClass();
    binder.BeginClass<Base>("Base").AddReadOnlyField("v", &Base::v).EndClass();
    engine::ValueArray r;
    ASSERT_TRUE(state.DoString("local d = Derived.New(); return d.v, d:Twice(), d.nothing", "=t", &r));
    // v is 4, Twice gives 8, and the unknown name still takes a place as Null.
    EXPECT_EQ(r, (engine::ValueArray{4, 8, Value()}));
}

// Both classes are called Same, and the one registered first owns the short global. The later one
// stays reachable by its path, where the dotted namespace name makes nested tables. A class
// outside a namespace is a global directly.
TEST(BinderStandalone, SecondClassWithTheSameShortNameKeepsTheFirstGlobal) {
    lua::State state;
    ASSERT_TRUE(state.Open());
    struct A {};
    struct B {};
    struct C {};
    lua::Binder(state)
        .BeginNamespace("One").BeginClass<A>("Same").AddConstant("tag", 1).EndClass().EndNamespace()
        .BeginNamespace("Two.Inner").BeginClass<B>("Same").AddConstant("tag", 2).EndClass().EndNamespace()
        .BeginClass<C>("Other").EndClass();
    engine::ValueArray r;
    ASSERT_TRUE(state.DoString("return Same.tag, One.Same.tag, Two.Inner.Same.tag, Other ~= nil", "=t", &r));
    EXPECT_EQ(r, (engine::ValueArray{1, 1, 2, true}));
}

}  // namespace
