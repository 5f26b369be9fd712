/*
 * Converts arguments and results of bound functions through one Stack specialisation per C++ type,
 * chosen at compile time. Numbers, booleans and strings talk to the Lua API directly and ignore
 * the StateCore; optionals and vectors pass their contents on to the Stack of the element type;
 * engine::Value goes through ValueCrossing. Bound classes come in through ObjectAt, which looks
 * the class up in the core's registry, and go out through PushShared, which boxes the object with
 * its owner. Callers test with Is or TryGet first, since several Get functions do not check again.
 */
#pragma once
// How C++ types cross the Lua stack in bound functions: Is (may the value at idx become a T),
// Get (convert; only after Is said yes), optionally TryGet (both at once, for the hot path),
// Push, and the expected type's name for error messages.
// Numbers: numbers and numeric strings, as the Lua API's own checks take them; integers
// truncate toward zero and saturate at the type's limits. Strings: lua strings only. bool: booleans, nil reads as false.
// Classes that have no conversion of their own are bound classes: by reference (never nil),
// by pointer or std::shared_ptr (nil allowed). Main thread only.

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <lua.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/FunctionRef.h"
#include "platform/lua/StateCore.h"
#include "platform/lua/ValueCrossing.h"

namespace lua {

// The type name of the value at idx as messages show it: a bound object's class, else Lua's.
const char* TypeNameAt(lua_State* L, int idx);

// Only declared here, so a type that no specialisation below matches fails to compile instead of
// converting in some default way.
template <class T, class Enable = void>
struct Stack;

// Class types without a conversion of their own are bound classes.
template <class T>
struct IsBoundClass : std::bool_constant<std::is_class_v<T>> {};
// Without these exclusions std::shared_ptr, std::optional and std::vector would match both their
// own partial specialisation and the one for bound classes, and the choice would be ambiguous.
template <class T>
struct IsBoundClass<std::shared_ptr<T>> : std::false_type {};
template <class T>
struct IsBoundClass<std::optional<T>> : std::false_type {};
template <class T>
struct IsBoundClass<std::vector<T>> : std::false_type {};
template <>
struct IsBoundClass<std::string> : std::false_type {};
template <>
struct IsBoundClass<std::string_view> : std::false_type {};
template <>
struct IsBoundClass<engine::Bytes> : std::false_type {};
template <>
struct IsBoundClass<engine::Value> : std::false_type {};

// As uint8_t, 2.9 becomes 2, 300 becomes 255, and both -1 and NaN become 0.
template <class T>
T NumberTo(double d) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(d);
    } else {
        if (std::isnan(d)) return 0;
        d = std::trunc(d);
        // The limits are tested before the cast because converting a double outside the integer's
        // range is undefined behaviour.
        if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        // For int64_t the maximum rounds up to 2^63 as a double; >= catches that value too, which
        // the cast could not represent.
        if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return static_cast<T>(d);
    }
}

template <class T>
struct Stack<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // Overload choice and element checks want a real number; a direct call also takes "12".
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    static T Get(lua_State* L, StateCore*, int idx) { return NumberTo<T>(lua_tonumber(L, idx)); }
    static bool TryGet(lua_State* L, StateCore*, int idx, T& out) {
        double d = lua_tonumber(L, idx);
        // lua_tonumber gives 0 for what it cannot convert, so only a 0 needs the second look: "12"
        // passes at once, "0" passes after the check, "abc" and nil are refused.
        if (d == 0 && !lua_isnumber(L, idx)) return false;
        out = NumberTo<T>(d);
        return true;
    }
    static void Push(lua_State* L, StateCore*, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static const char* Expected(StateCore*) { return "number"; }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    // Saturates at the underlying type's limits, so 300 for an enum over uint8_t becomes 255;
    // whether a named enumerator has that value is not checked.
    static T Get(lua_State* L, StateCore*, int idx) { return static_cast<T>(NumberTo<U>(lua_tonumber(L, idx))); }
    static void Push(lua_State* L, StateCore*, T v) { lua_pushnumber(L, static_cast<lua_Number>(static_cast<U>(v))); }
    static const char* Expected(StateCore*) { return "number"; }
};

template <>
struct Stack<bool> {
    // A missing argument counts as nil and so as false. The number 0 and strings are refused here,
    // though lua_toboolean would read them as true.
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_isboolean(L, idx) || lua_isnoneornil(L, idx); }
    static bool Get(lua_State* L, StateCore*, int idx) { return lua_toboolean(L, idx) != 0; }
    static void Push(lua_State* L, StateCore*, bool v) { lua_pushboolean(L, v); }
    static const char* Expected(StateCore*) { return "boolean"; }
};

template <>
struct Stack<std::string> {
    // A number is refused, though lua_tolstring would accept one and turn the stack value itself
    // into a string.
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string Get(lua_State* L, StateCore*, int idx) {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        // The explicit length keeps embedded zero bytes. lua_tolstring gives null for a table or
        // nil, so Is must have passed before this.
        return std::string(s, len);
    }
    static void Push(lua_State* L, StateCore*, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static const char* Expected(StateCore*) { return "string"; }
};

// Views into a Lua string stay valid while the call runs (the string is on the stack).
template <>
struct Stack<std::string_view> {
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string_view Get(lua_State* L, StateCore*, int idx) {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        return std::string_view(s, len);
    }
    static void Push(lua_State* L, StateCore*, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
    static const char* Expected(StateCore*) { return "string"; }
};

template <>
struct Stack<const char*> {
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static const char* Get(lua_State* L, StateCore*, int idx) { return lua_tostring(L, idx); }
    static void Push(lua_State* L, StateCore*, const char* v) {
        // Null goes out as nil, but Is does not take nil back in.
        if (v) {
            lua_pushstring(L, v);
        } else {
            lua_pushnil(L);
        }
    }
    static const char* Expected(StateCore*) { return "string"; }
};

template <>
struct Stack<engine::Bytes> {
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static engine::Bytes Get(lua_State* L, StateCore* core, int idx) {
        return engine::Bytes{Stack<std::string>::Get(L, core, idx)};
    }
    static void Push(lua_State* L, StateCore*, const engine::Bytes& v) { lua_pushlstring(L, v.data.data(), v.data.size()); }
    static const char* Expected(StateCore*) { return "string"; }
};

template <>
struct Stack<engine::Value> {
    // Accepts everything, even a missing argument, so this test rules nothing out.
    static bool Is(lua_State*, StateCore*, int) { return true; }
    static engine::Value Get(lua_State* L, StateCore* core, int idx) { return ValueCrossing::ToValue(L, *core, idx); }
    static void Push(lua_State* L, StateCore* core, const engine::Value& v) { ValueCrossing::Push(L, *core, v); }
    static const char* Expected(StateCore*) { return "value"; }
};

template <>
struct Stack<engine::CallablePtr> {
    // Nil and a missing argument pass and become a null callable, so the bound function has to
    // expect null.
    static bool Is(lua_State* L, StateCore*, int idx) { return lua_isfunction(L, idx) || lua_isnoneornil(L, idx); }
    static engine::CallablePtr Get(lua_State* L, StateCore* core, int idx) {
        if (!lua_isfunction(L, idx)) return nullptr;
        return FunctionRef::FromStack(*core, L, idx);
    }
    static void Push(lua_State* L, StateCore* core, const engine::CallablePtr& v) {
        ValueCrossing::Push(L, *core, engine::Value(v));
    }
    static const char* Expected(StateCore*) { return "function"; }
};

// A full specialisation, so it is preferred over the std::shared_ptr<T> one below, which would
// treat FunctionRef as a bound class.
template <>
struct Stack<std::shared_ptr<FunctionRef>> {
    static bool Is(lua_State* L, StateCore* core, int idx) { return Stack<engine::CallablePtr>::Is(L, core, idx); }
    static std::shared_ptr<FunctionRef> Get(lua_State* L, StateCore* core, int idx) {
        if (!lua_isfunction(L, idx)) return nullptr;
        return FunctionRef::FromStack(*core, L, idx);
    }
    static void Push(lua_State* L, StateCore* core, const std::shared_ptr<FunctionRef>& v) {
        if (!v || !v->Push(L)) lua_pushnil(L);
        (void)core;
    }
    static const char* Expected(StateCore*) { return "function"; }
};

template <class T>
struct Stack<std::optional<T>> {
    static bool Is(lua_State* L, StateCore* core, int idx) { return lua_isnoneornil(L, idx) || Stack<T>::Is(L, core, idx); }
    static std::optional<T> Get(lua_State* L, StateCore* core, int idx) {
        // Nil is handled before the inner type sees it, so for std::optional<bool> it means no
        // value, where plain bool would read false.
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return Stack<T>::Get(L, core, idx);
    }
    static void Push(lua_State* L, StateCore* core, const std::optional<T>& v) {
        if (v) {
            Stack<T>::Push(L, core, *v);
        } else {
            lua_pushnil(L);
        }
    }
    static const char* Expected(StateCore* core) { return Stack<T>::Expected(core); }
};

// Sequence tables; every element must convert.
template <class T>
struct Stack<std::vector<T>> {
    static bool Is(lua_State* L, StateCore* core, int idx) {
        if (!lua_istable(L, idx)) return false;
        // Pushing elements shifts what a negative index refers to, so idx is made absolute first:
        // with three values on the stack, -1 becomes 3 - 1 + 1 = 3.
        if (idx < 0) idx = lua_gettop(L) + idx + 1;
        size_t n = lua_objlen(L, idx);
        for (size_t i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, static_cast<int>(i));
            // Elements go through Is, which for numbers wants a real number, so {"12"} is refused
            // for std::vector<int> while a direct "12" passes TryGet. An empty table passes and
            // gives an empty vector.
            bool ok = Stack<T>::Is(L, core, -1);
            lua_pop(L, 1);
            if (!ok) return false;
        }
        return true;
    }
    static std::vector<T> Get(lua_State* L, StateCore* core, int idx) {
        if (idx < 0) idx = lua_gettop(L) + idx + 1;
        std::vector<T> out;
        size_t n = lua_objlen(L, idx);
        out.reserve(n);
        for (size_t i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, static_cast<int>(i));
            out.push_back(Stack<T>::Get(L, core, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, StateCore* core, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        // Lua sequences start at 1. An element pushed as nil, such as a null shared_ptr, leaves a
        // hole: a, null, b fills only 1 and 3.
        int i = 1;
        for (const auto& item : v) {
            Stack<T>::Push(L, core, item);
            lua_rawseti(L, -2, i++);
        }
    }
    static const char* Expected(StateCore*) { return "table"; }
};

// Bound classes -------------------------------------------------------------------------

template <class T>
const char* ClassNameOf(StateCore* core) {
    const ClassInfo* cls = core ? core->classes.Find<T>() : nullptr;
    return cls ? cls->name.c_str() : "userdata";
}

template <class T>
void PushShared(lua_State* L, StateCore* core, const std::shared_ptr<T>& p) {
    if (!p) {
        lua_pushnil(L);
        return;
    }
    using Bare = std::remove_cv_t<T>;
    const ClassInfo* cls = core->classes.Find<Bare>();
    void* object = const_cast<Bare*>(p.get());
    if constexpr (std::is_polymorphic_v<Bare>) {
        // A shared_ptr<Base> that holds a Derived is pushed as Derived when that class is
        // registered; otherwise it stays a Base.
        if (typeid(*p) != typeid(Bare)) {
            if (const ClassInfo* dynamic = core->classes.Find(typeid(*p))) {
                cls = dynamic;
                // The derived class needs the address of the whole object: with multiple
                // inheritance the base part that p points to may lie at another offset.
                object = const_cast<void*>(dynamic_cast<const void*>(p.get()));
            }
        }
    }
    if (!cls) {
        // With no registered class the object is handed to ValueCrossing with its owner and static
        // type instead of being boxed here.
        ValueCrossing::Push(L, *core, engine::Value(engine::ObjectRef{std::const_pointer_cast<Bare>(p), typeid(Bare)}));
        return;
    }
    PushObjectBox(L, cls, object, std::const_pointer_cast<Bare>(p));
}

template <class T>
T* ObjectAt(lua_State* L, StateCore* core, int idx) {
    // Null covers both an unregistered class and a value that is not such an object, so callers
    // need one test. A static_cast from void* adjusts nothing, so ToObjectAs has to return the
    // address of the T part.
    const ClassInfo* cls = core->classes.Find<T>();
    return cls ? static_cast<T*>(ToObjectAs(L, idx, cls)) : nullptr;
}

template <class T>
struct Stack<std::shared_ptr<T>> {
    static bool Is(lua_State* L, StateCore* core, int idx) {
        return lua_isnoneornil(L, idx) || ObjectAt<std::remove_cv_t<T>>(L, core, idx) != nullptr;
    }
    static bool TryGet(lua_State* L, StateCore* core, int idx, std::shared_ptr<T>& out) {
        // Nil succeeds with an empty pointer. Get below returns empty for nil and for a wrong type
        // alike, so Is or TryGet is needed to tell them apart.
        if (lua_isnoneornil(L, idx)) {
            out.reset();
            return true;
        }
        T* object = ObjectAt<std::remove_cv_t<T>>(L, core, idx);
        if (!object) return false;
        // The aliasing constructor shares the box's owner but points at the T, so the object can
        // outlive the box for as long as C++ holds this pointer.
        out = std::shared_ptr<T>(ToObjectBox(L, idx)->owner, object);
        return true;
    }
    static std::shared_ptr<T> Get(lua_State* L, StateCore* core, int idx) {
        T* object = ObjectAt<std::remove_cv_t<T>>(L, core, idx);
        if (!object) return nullptr;
        return std::shared_ptr<T>(ToObjectBox(L, idx)->owner, object);
    }
    static void Push(lua_State* L, StateCore* core, const std::shared_ptr<T>& v) { PushShared(L, core, v); }
    static const char* Expected(StateCore* core) { return ClassNameOf<std::remove_cv_t<T>>(core); }
};

// Raw pointers are accepted as arguments; as results only engine objects (which know their
// owning shared_ptr) may be returned, anything else would leave Lua holding a dangling pointer.
template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
    using Bare = std::remove_cv_t<T>;
    static bool Is(lua_State* L, StateCore* core, int idx) {
        return lua_isnoneornil(L, idx) || ObjectAt<Bare>(L, core, idx) != nullptr;
    }
    static T* Get(lua_State* L, StateCore* core, int idx) { return ObjectAt<Bare>(L, core, idx); }
    static bool TryGet(lua_State* L, StateCore* core, int idx, T*& out) {
        out = ObjectAt<Bare>(L, core, idx);
        // A null result is a success only for nil or a missing argument. The raw pointer shares no
        // ownership, so it holds good only while something else owns the object.
        return out != nullptr || lua_isnoneornil(L, idx);
    }
    static void Push(lua_State* L, StateCore* core, T* v) {
        static_assert(std::is_base_of_v<engine::Object, Bare>, "return shared_ptr<T>, not T*, for non-engine objects");
        if (!v) {
            lua_pushnil(L);
            return;
        }
        // shared_from_this needs an object already owned by a shared_ptr. The pointer pushed below
        // shares that owner, so Lua keeps this very object alive.
        auto owner = std::const_pointer_cast<engine::Object>(v->shared_from_this());
        PushShared(L, core, std::shared_ptr<Bare>(owner, const_cast<Bare*>(v)));
    }
    static const char* Expected(StateCore* core) { return ClassNameOf<Bare>(core); }
};

// A bound class by value or reference: the argument must be an object (nil is refused).
// Returned by value it is copied into a new object; engine objects are returned by identity.
template <class T>
struct Stack<T, std::enable_if_t<IsBoundClass<T>::value>> {
    static bool Is(lua_State* L, StateCore* core, int idx) { return ObjectAt<T>(L, core, idx) != nullptr; }
    // Gives the object itself, not a copy, so changes made by the callee show in the script.
    // ObjectAt's null is not checked here, so the test must come first.
    static T& Get(lua_State* L, StateCore* core, int idx) { return *ObjectAt<T>(L, core, idx); }
    static bool TryGet(lua_State* L, StateCore* core, int idx, T*& out) {
        out = ObjectAt<T>(L, core, idx);
        return out != nullptr;
    }
    static void Push(lua_State* L, StateCore* core, const T& v) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            Stack<T*>::Push(L, core, const_cast<T*>(&v));
        } else {
            static_assert(std::is_copy_constructible_v<T>, "bound class returned by value must be copyable");
            PushShared(L, core, std::make_shared<T>(v));
        }
    }
    static const char* Expected(StateCore* core) { return ClassNameOf<T>(core); }
};

// The reference is removed before const, because remove_cv does not reach through a reference:
// const std::string& becomes std::string.
template <class A>
using ArgStack = Stack<std::remove_cv_t<std::remove_reference_t<A>>>;

}  // namespace lua
