/*
 * Converts between engine::Value and slots of the Lua stack. Push and ToValue recurse through
 * nested containers, and a call from Lua to a native callable joins them: the closure's thunk
 * turns the arguments into Values, calls, then pushes the result. C++ objects that Lua must own
 * are built inside userdata, whose metatable runs their destructor when they are collected. Tables
 * are read in two passes, the first deciding between Array and Object, while a per-thread list of
 * the tables being converted stops cycles.
 */
#include "platform/lua/ValueCrossing.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/lua/FunctionRef.h"
#include "platform/lua/StateCore.h"

namespace lua {

namespace {
// Both names are registry keys of metatables. OPAQUE_META is also how ToValue recognises an
// unbound ref on its way back.
const char* const CALLABLE_META = "marlin.callable";
const char* const OPAQUE_META = "marlin.objectref";

template <class T>
int DestroyUserdata(lua_State* L) {
    // Only the destructor runs here: the object was built by placement new, and Lua frees the
    // memory block itself.
    static_cast<T*>(lua_touserdata(L, 1))->~T();
    return 0;
}

template <class T>
void PushGcMetatable(lua_State* L, const char* name) {
    // luaL_newmetatable leaves the table on the stack whether it is new or already registered, so
    // callers can attach it at once. The fields are filled in only the first time in a state.
    if (luaL_newmetatable(L, name)) {
        lua_pushcfunction(L, &DestroyUserdata<T>);
        lua_setfield(L, -2, "__gc");
        // With __metatable set, getmetatable in a script yields this name and setmetatable refuses
        // the value, so scripts cannot reach __gc this way.
        lua_pushstring(L, name);
        lua_setfield(L, -2, "__metatable");
    }
}

// Guards against tables that contain themselves while converting.
thread_local std::vector<const void*> tablesInProgress;

// The upper bound is exclusive because 2^63 does not fit in int64, while -2^63 does. NaN and the
// infinities fail isfinite, so the casts made after this check are defined.
bool IsIntegral(double d) {
    return std::isfinite(d) && d == std::trunc(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18;
}

// 3.0 gives "3" and 2.5 gives "2.5". Seventeen significant digits keep different doubles
// different, at the price of 0.1 becoming "0.10000000000000001".
std::string NumberKey(double d) {
    char buf[40];
    if (IsIntegral(d)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
    } else {
        std::snprintf(buf, sizeof buf, "%.17g", d);
    }
    return buf;
}

// Runs a native callable from Lua; kept free of lua_error so C++ objects unwind normally.
int CallNative(lua_State* L) {
    auto* callable = static_cast<engine::CallablePtr*>(lua_touserdata(L, lua_upvalueindex(1)));
    StateCore* core = StateCore::From(L);
    // Returning no results makes the call read as nil in Lua, so a callable that has gone stale is
    // not an error.
    if (!core || !*callable || !(*callable)->IsValid()) return 0;
    try {
        engine::ValueArray args;
        int top = lua_gettop(L);
        for (int i = 1; i <= top; ++i) args.push_back(ValueCrossing::ToValue(L, *core, i));
        engine::Value result = (*callable)->Call(args);
        ValueCrossing::Push(L, *core, result);
        return 1;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    }
    // Tells the thunk that an error message is on top of the stack.
    return -1;
}

// lua_error may leave by longjmp, which skips destructors. It is therefore raised here, after the
// argument array and the result in CallNative are gone.
int CallNativeThunk(lua_State* L) {
    int n = CallNative(L);
    return n < 0 ? lua_error(L) : n;
}
}  // namespace

// Decodes each sequence to check its code point as well as its shape. C3 A9 starts with cp = 3 and
// ends as (3 << 6) | 0x29 = 0xE9, which passes. Empty text is valid.
bool ValueCrossing::IsUtf8Text(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text, or continued by a byte not of the form
        // 10xxxxxx, is refused.
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) return false;
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range. E0 80 80 decodes
        // to 0 in three bytes, below 0x800, and fails; overlong two-byte forms were already
        // excluded by starting the lead bytes at C2.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The userdata holds its own copy of the pointer and becomes the closure's only upvalue, so the
// callable lives at least as long as the closure. The metatable is attached after construction, so
// __gc cannot meet an unbuilt object.
void ValueCrossing::PushCallable(lua_State* L, const engine::CallablePtr& callable) {
    void* mem = lua_newuserdata(L, sizeof(engine::CallablePtr));
    new (mem) engine::CallablePtr(callable);
    PushGcMetatable<engine::CallablePtr>(L, CALLABLE_META);
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &CallNativeThunk, 1);
}

void ValueCrossing::PushRef(lua_State* L, StateCore& core, const engine::ObjectRef& ref) {
    if (!ref.ptr) {
        lua_pushnil(L);
        return;
    }
    if (const ClassInfo* cls = core.classes.Find(ref.type)) {
        void* object = ref.ptr.get();
        // A ref made from a base pointer (an asset as engine::Object) crosses as its real class
        // when that class is bound, as objects returned by bound functions do.
        if (cls->dynamicType) {
            std::type_index actual = cls->dynamicType(object);
            if (actual != ref.type) {
                if (const ClassInfo* dynamic = core.classes.Find(actual)) {
                    object = cls->mostDerived(object);  // still seen as the ref's class here
                    cls = dynamic;
                }
            }
        }
        // The box gets ref.ptr as owner beside the object address, which may have been adjusted to
        // the derived class above.
        PushObjectBox(L, cls, object, ref.ptr);
        return;
    }
    void* mem = lua_newuserdata(L, sizeof(engine::ObjectRef));
    new (mem) engine::ObjectRef(ref);
    PushGcMetatable<engine::ObjectRef>(L, OPAQUE_META);
    lua_setmetatable(L, -2);
}

void ValueCrossing::Push(lua_State* L, StateCore& core, const engine::Value& value) {
    using T = engine::Value::Type;
    // Each nesting level reserves its own slots for the container, a key and the item being built.
    luaL_checkstack(L, 4, "value too deep");
    switch (value.type()) {
        case T::Null: lua_pushnil(L); return;
        case T::Bool: lua_pushboolean(L, value.AsBool()); return;
        case T::Int: lua_pushnumber(L, static_cast<lua_Number>(value.AsInt())); return;
        case T::Double: lua_pushnumber(L, value.AsDouble()); return;
        case T::String:
        case T::Bytes: {
            const std::string& s = value.AsBytesOrString();
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case T::Array: {
            const auto& array = value.AsArray();
            lua_createtable(L, static_cast<int>(array.size()), 0);
            int i = 1;
            for (const auto& item : array) {
                // Push leaves exactly one value, which rawseti takes. A Null item stores nil, so
                // it leaves a hole in the sequence.
                Push(L, core, item);
                lua_rawseti(L, -2, i++);
            }
            return;
        }
        case T::Object: {
            const auto& object = value.AsObject();
            lua_createtable(L, 0, static_cast<int>(object.Size()));
            for (const auto& [key, item] : object) {
                lua_pushlstring(L, key.data(), key.size());
                Push(L, core, item);
                lua_rawset(L, -3);
            }
            return;
        }
        case T::Function: {
            const auto& fn = value.AsFunction();
            // The cast yields null for an empty pointer too, which then falls to the nil branch. A
            // function of another live state fails the core comparison and is wrapped as a native
            // callable.
            auto* ref = dynamic_cast<const FunctionRef*>(fn.get());
            if (ref && ref->LiveCore() == &core) {
                ref->Push(L);
            } else if (!fn || !fn->IsValid()) {
                lua_pushnil(L);
            } else {
                PushCallable(L, fn);
            }
            return;
        }
        case T::Ref: PushRef(L, core, value.AsRef()); return;
    }
    lua_pushnil(L);
}

// Leaves the stack as it was. Strings are read only after the type check, so lua_tolstring does
// not turn a number in the slot into a string.
engine::Value ValueCrossing::ToValue(lua_State* L, StateCore& core, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN: return engine::Value(lua_toboolean(L, idx) != 0);
        case LUA_TNUMBER: {
            double d = lua_tonumber(L, idx);
            if (IsIntegral(d)) return engine::Value(static_cast<int64_t>(d));
            return engine::Value(d);
        }
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            std::string text(s, len);
            if (IsUtf8Text(text)) return engine::Value(std::move(text));
            return engine::Value(engine::Bytes{std::move(text)});
        }
        case LUA_TTABLE: return TableToValue(L, core, idx, 0);
        case LUA_TFUNCTION: return engine::Value(engine::CallablePtr(FunctionRef::FromStack(core, L, idx)));
        case LUA_TUSERDATA: {
            if (ObjectBox* box = ToObjectBox(L, idx)) {
                // The new pointer shares ownership with the box but points at box->object. The
                // type is the box's class, so a ref pushed as a base can return as its real class.
                return engine::Value(engine::ObjectRef{std::shared_ptr<void>(box->owner, box->object), box->cls->type});
            }
            if (auto* ref = static_cast<engine::ObjectRef*>(luaL_testudata(L, idx, OPAQUE_META))) {
                return engine::Value(*ref);
            }
            return {};
        }
        default: return {};
    }
}

engine::Value ValueCrossing::TableToValue(lua_State* L, StateCore& core, int idx, int depth) {
    // The pushes below would shift a relative index, so it is made absolute first.
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    const void* self = lua_topointer(L, idx);
    // Only tables still being converted are listed. One table stored under two sibling keys is
    // therefore converted twice, while t.self = t gives Null for self.
    for (const void* p : tablesInProgress) {
        if (p == self) return {};
    }
    if (depth >= MAX_DEPTH || !lua_checkstack(L, 6)) return {};
    tablesInProgress.push_back(self);
    // Unlists the table on each return and when an exception passes, or later conversions would
    // take it for a cycle.
    struct PopGuard {
        ~PopGuard() { tablesInProgress.pop_back(); }
    } guard;

    // Keys are distinct, so if all are whole numbers from 1 up and the largest equals the count,
    // they are exactly 1..n. Keys 1, 2, 3 give 3 == 3, an Array; keys 1 and 3 give 3 against 2, an
    // Object.
    size_t count = 0;
    double maxKey = 0;
    bool sequenceKeys = true;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        lua_pop(L, 1);
        ++count;
        if (sequenceKeys) {
            if (lua_type(L, -1) == LUA_TNUMBER) {
                double k = lua_tonumber(L, -1);
                if (k >= 1 && IsIntegral(k)) {
                    if (k > maxKey) maxKey = k;
                } else {
                    sequenceKeys = false;
                }
            } else {
                sequenceKeys = false;
            }
        }
    }
    // Nested tables bypass ToValue, which would start the depth again at 0.
    auto convertItem = [&](int itemIdx) {
        if (lua_type(L, itemIdx) == LUA_TTABLE) return TableToValue(L, core, itemIdx, depth + 1);
        return ToValue(L, core, itemIdx);
    };
    if (count > 0 && sequenceKeys && maxKey == static_cast<double>(count)) {
        engine::ValueArray array;
        array.reserve(count);
        for (size_t i = 1; i <= count; ++i) {
            lua_rawgeti(L, idx, static_cast<int>(i));
            array.push_back(convertItem(lua_gettop(L)));
            lua_pop(L, 1);
        }
        return engine::Value(std::move(array));
    }
    engine::ValueObject object;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        std::string key;
        bool keep = true;
        switch (lua_type(L, -2)) {
            case LUA_TSTRING: {
                size_t len = 0;
                const char* s = lua_tolstring(L, -2, &len);  // a string key is not changed by this
                key.assign(s, len);
                break;
            }
            // The text is made from the number without lua_tolstring, which would change the key
            // in place and confuse lua_next. Keys 1 and "1" end up with the same text.
            case LUA_TNUMBER: key = NumberKey(lua_tonumber(L, -2)); break;
            case LUA_TBOOLEAN: key = lua_toboolean(L, -2) ? "true" : "false"; break;
            default: keep = false;
        }
        if (keep) object.Set(std::move(key), convertItem(lua_gettop(L)));
        // Pops the value alone; lua_next needs the key to go on.
        lua_pop(L, 1);
    }
    return engine::Value(std::move(object));
}

}  // namespace lua
