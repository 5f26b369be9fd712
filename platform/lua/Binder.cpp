/*
 * Builds the Lua tables and metatables through which scripts reach C++ classes, callback lists and
 * overload sets. A Binder keeps a stack of open namespaces; BeginClassTables creates a class's
 * lookup tables, records them in its ClassInfo as registry references and publishes the class
 * table in the innermost namespace. A base class must be bound before its derived classes, because
 * its references are read while the derived tables are built. Objects start with a plain table as
 * __index and change to a generated function once UseClassIndexFunction is told of a getter. The
 * helpers work on the Lua stack, so each one's effect on the stack is part of its contract.
 */
#include "platform/lua/Binder.h"

#include <cstdio>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TextUtil.h"

namespace lua {

namespace {

// Registry keys under which a Lua state keeps one function value per metamethod, shared by the
// metatables of all bound classes.
const char* const SHARED_GC = "marlin.box.gc";
const char* const SHARED_EQ = "marlin.box.eq";
const char* const SHARED_TOSTRING = "marlin.box.tostring";
// Both the registry key of the handle metatable and the type name that HandleAt tests against.
const char* const HANDLE_META = "marlin.callbacks";

// Instance access: methods first (the fast path of obj:Method()), then property getters.
const char* const INSTANCE_ACCESS = R"lua(
local methods, getters, setters, cname = ...
local tostring, error = tostring, error
local function index(self, k)
  local m = methods[k]
  if m ~= nil then return m end
  local g = getters[k]
  if g ~= nil then return g(self) end
  return nil
end
local function newindex(self, k, v)
  local s = setters[k]
  if s ~= nil then s(self, v) return end
  if getters[k] ~= nil then error("property '" .. cname .. "." .. tostring(k) .. "' is read-only", 2) end
  error("cannot set '" .. tostring(k) .. "' on " .. cname .. ": no such field or property", 2)
end
return index, newindex
)lua";

// Class tables: static functions live in the table itself; static properties, constants, the
// instance methods (Class.Method(obj)) and the base class's members are found through __index.
// Constants live outside the table so that assigning one reaches __newindex and fails.
const char* const STATIC_ACCESS = R"lua(
local sget, sset, methods, cname, base, consts = ...
local tostring, error, rawset = tostring, error, rawset
local function index(t, k)
  local g = sget[k]
  if g ~= nil then return g() end
  local c = consts[k]
  if c ~= nil then return c end
  local m = methods[k]
  if m ~= nil then return m end
  if base ~= nil then return base[k] end
  return nil
end
local function newindex(t, k, v)
  local s = sset[k]
  if s ~= nil then s(v) return end
  if sget[k] ~= nil then error("property '" .. cname .. "." .. tostring(k) .. "' is read-only", 2) end
  if consts[k] ~= nil then error("constant '" .. cname .. "." .. tostring(k) .. "' is read-only", 2) end
  rawset(t, k, v)
end
return index, newindex
)lua";

// Lua frees the userdata memory itself, but the C++ members inside the box are released only by
// this explicit destructor call.
int BoxGc(lua_State* L) {
    static_cast<ObjectBox*>(lua_touserdata(L, 1))->~ObjectBox();
    return 0;
}

// Two boxes are equal when their owners share ownership, whatever their object addresses are. One
// object boxed once as a derived class and once as a base may have two different pointers and
// still compare equal. An operand that is not an object box gives false, not an error.
int BoxEq(lua_State* L) {
    ObjectBox* a = ToObjectBox(L, 1);
    ObjectBox* b = ToObjectBox(L, 2);
    bool same = a && b && !a->owner.owner_before(b->owner) && !b->owner.owner_before(a->owner);
    lua_pushboolean(L, same);
    return 1;
}

int BoxToString(lua_State* L) {
    ObjectBox* box = ToObjectBox(L, 1);
    if (!box) return luaL_error(L, "bad object");
    // Searches from the object's own class towards its bases, so the most derived toText wins. The
    // pointer is upcast to the class that supplied the function, because with multiple inheritance
    // the base part can lie at another address.
    for (const ClassInfo* cls = box->cls; cls; cls = cls->base) {
        if (!cls->toText) continue;
        const std::string text = cls->toText(box->cls->UpcastTo(cls, box->object));
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    }
    if (box->cls->asEngineObject) {
        engine::Object* object = box->cls->asEngineObject(box->object);
        // A component goes by its object's name.
        const auto* component = dynamic_cast<const engine::Component*>(object);
        // A component without a game object falls back to its own name.
        const engine::GameObject* owner = component ? component->gameObject() : nullptr;
        const std::string& name = owner ? owner->name() : object->name();
        lua_pushfstring(L, "%s \"%s\"%s", box->cls->name.c_str(), name.c_str(),
                        object->IsDestroyed() ? " (destroyed)" : "");
    } else {
        lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), box->object);
    }
    return 1;
}

// Leaves the function on the stack whether it was found or just created, so the caller must pop
// one value per call. Reusing one value matters for __eq: Lua 5.1 calls it for two userdata only
// if both metatables hold the same function, and pushing the C function anew for each class would
// give unequal closures.
void EnsureShared(lua_State* L, const char* key, lua_CFunction fn) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, fn);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, key);
    }
}

// Pops the value on top of the stack and returns its registry reference. The value stays alive
// until that reference is passed to luaL_unref.
int NewRef(lua_State* L) { return luaL_ref(L, LUA_REGISTRYINDEX); }

// Leaves a new table on the stack whose missing keys are looked up in the base's table. The link
// is live, so a method added to the base later is found through the derived class too.
void NewTableWithBase(lua_State* L, int baseRef) {
    lua_newtable(L);
    if (baseRef != LUA_NOREF) {
        lua_createtable(L, 0, 1);
        lua_rawgeti(L, LUA_REGISTRYINDEX, baseRef);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
    }
}

// A class table's __pairs: every member the class offers, static ones with their values,
// instance methods as functions and instance properties as "property", bases included.
const char* const CLASS_PAIRS = R"lua(
local classTable, staticGetters, constants, methods, getters = ...
local next, getmetatable, rawget = next, getmetatable, rawget
local function walk(t, visit)
  local depth = 0
  while t and depth < 32 do
    for k, v in next, t do visit(k, v) end
    local mt = getmetatable(t)
    t = mt and rawget(mt, "__index")
    depth = depth + 1
  end
end
return function()
  local members = {}
  for k, v in next, classTable do members[k] = v end
  for k in next, staticGetters do members[k] = classTable[k] end
  for k, v in next, constants do members[k] = v end
  walk(methods, function(k, v) if members[k] == nil then members[k] = v end end)
  walk(getters, function(k) if members[k] == nil then members[k] = "property" end end)
  return next, members, nil
end
)lua";

// Runs one of the access generators with `nargs` arguments on the stack; leaves index, newindex.
bool Generate(lua_State* L, StateCore& core, const char* chunk, int nargs) {
    // On a load failure the error message and the arguments are popped, which is 1 + nargs values,
    // so the caller's stack is as it was before the arguments were pushed.
    if (luaL_loadbuffer(L, chunk, std::char_traits<char>::length(chunk), "=binder") != 0) {
        lua_pop(L, 1 + nargs);
        return false;
    }
    // Moves the loaded chunk below its arguments, as a Lua call requires. With four arguments it
    // goes from the top to position -5.
    lua_insert(L, -(nargs + 1));
    return core.ProtectedCall(L, nargs, 2);
}

// Callback handles ---------------------------------------------------------------------------

CallbackHandle* HandleAt(lua_State* L, int idx) {
    // Gives null for a value of another type instead of raising, so callers can probe both
    // operands or word their own error.
    return static_cast<CallbackHandle*>(luaL_testudata(L, idx, HANDLE_META));
}

int HandleGc(lua_State* L) {
    static_cast<CallbackHandle*>(lua_touserdata(L, 1))->~CallbackHandle();
    return 0;
}

// handle:Add(f) / handle:Remove(f) and the + / - operators (either operand order).
int HandleChange(lua_State* L, bool add) {
    // For `handle + f` and handle:Add(f) the handle is at 1; for `f + handle` it is at 2. If
    // neither is a handle, index 2 is tried and the null check below reports it.
    int handleIdx = HandleAt(L, 1) ? 1 : 2;
    int fnIdx = handleIdx == 1 ? 2 : 1;
    CallbackHandle* h = HandleAt(L, handleIdx);
    if (!h) return luaL_error(L, "bad callback list");
    if (!lua_isfunction(L, fnIdx)) {
        return luaL_error(L, "bad argument #1 to '%s' (function expected, got %s)", add ? "Add" : "Remove",
                          TypeNameAt(L, fnIdx));
    }
    StateCore* core = StateCore::From(L);
    if (!core) return 0;
    {
        // The inner block ends the life of the local function reference before the handle is
        // pushed as the result.
        engine::CallablePtr fn = FunctionRef::FromStack(*core, L, fnIdx);
        if (add) {
            h->ops->add(h->field, std::move(fn));
        } else {
            h->ops->remove(h->field, fn);
        }
    }
    // Returning the handle itself allows chained calls, and lets `obj.field = obj.field + f`
    // assign the same list back, which AssignCallbacks accepts as already done.
    lua_pushvalue(L, handleIdx);
    return 1;
}

int HandleAdd(lua_State* L) { return HandleChange(L, true); }
int HandleRemove(lua_State* L) { return HandleChange(L, false); }

int HandleClear(lua_State* L) {
    CallbackHandle* h = HandleAt(L, 1);
    if (!h) return luaL_error(L, "bad callback list");
    h->ops->clear(h->field);
    return 0;
}

int HandleCount(lua_State* L) {
    CallbackHandle* h = HandleAt(L, 1);
    if (!h) return luaL_error(L, "bad callback list");
    lua_pushnumber(L, static_cast<lua_Number>(h->ops->count(h->field)));
    return 1;
}

// Overload sets -------------------------------------------------------------------------------

struct OverloadBox {
    // Lives in a userdata held as upvalue 1 of the overload closure. matchers[i] belongs to the
    // function in upvalue i + 2, and `first` is the stack index where the matched arguments begin,
    // so 2 leaves the value at index 1 out of the matching.
    std::string name;
    std::vector<OverloadMatcher> matchers;
    int first;
    StateCore* core;
};

int OverloadGc(lua_State* L) {
    static_cast<OverloadBox*>(lua_touserdata(L, 1))->~OverloadBox();
    return 0;
}

// Does not return: lua_error jumps out to the nearest protected call. The argument count is taken
// before the buffer is set up, because a luaL_Buffer may keep pieces of its text on the stack.
int PushNoOverload(lua_State* L, const OverloadBox& box) {
    int top = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = box.first; i <= top; ++i) {
        if (i > box.first) luaL_addstring(&b, ", ");
        luaL_addstring(&b, TypeNameAt(L, i));
    }
    luaL_pushresult(&b);
    lua_pushfstring(L, "no overload of '%s' matches the arguments (%s)", box.name.c_str(), lua_tostring(L, -1));
    return lua_error(L);
}

// Chooses the first overload whose count and types fit, then calls it with every argument.
// Holds no C++ object with a destructor while Lua runs, so errors unwind through it cleanly.
int OverloadEntry(lua_State* L) {
    auto* box = static_cast<OverloadBox*>(lua_touserdata(L, lua_upvalueindex(1)));
    int top = lua_gettop(L);
    int count = top - box->first + 1;
    // With `first` 2 and three values on the stack, count is 2. With an empty stack it would be
    // -1, so it is raised to 0 and the matchers see no arguments.
    if (count < 0) count = 0;
    int chosen = -1;
    for (size_t i = 0; i < box->matchers.size(); ++i) {
        if (box->matchers[i](L, box->core, box->first, count)) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0) return PushNoOverload(L, *box);
    // Upvalue 1 is the box, so overload 0 is upvalue 2. The function is inserted below the
    // arguments, and all `top` values are passed on, including those before `first`.
    lua_pushvalue(L, lua_upvalueindex(chosen + 2));
    lua_insert(L, 1);
    lua_call(L, top, LUA_MULTRET);
    // The call consumed the function and its arguments, so what remains on the stack is exactly
    // the results.
    return lua_gettop(L);
}

}  // namespace

// Prefers the bound class name, so messages say which class was passed and not just "userdata".
// The text for an object belongs to its ClassInfo and must not be freed.
const char* TypeNameAt(lua_State* L, int idx) {
    if (ObjectBox* box = ToObjectBox(L, idx)) return box->cls->name.c_str();
    return luaL_typename(L, idx);
}

// Only pushes the message; raising it is left to the caller. The type name is read before the push
// takes effect, so a relative idx still means the caller's value.
void PushArgError(lua_State* L, const std::string& name, int argNumber, const char* expected, int idx) {
    lua_pushfstring(L, "bad argument #%d to '%s' (%s expected, got %s)", argNumber, name.c_str(), expected,
                    TypeNameAt(L, idx));
}

void PushSelfError(lua_State* L, const std::string& name, const char* expected, int idx) {
    lua_pushfstring(L, "bad self to '%s' (%s expected, got %s)", name.c_str(), expected, TypeNameAt(L, idx));
}

void PushExceptionError(lua_State* L, const std::string& name, const char* what) {
    lua_pushfstring(L, "%s: %s", name.c_str(), what);
}

// Expects the overload functions on top of the stack, one per matcher and in the same order, and
// replaces them with a single closure. The order is also the priority, since OverloadEntry takes
// the first match.
void PushOverloadSet(lua_State* L, StateCore* core, std::string name, std::vector<OverloadMatcher> matchers, int first) {
    // Must be read before the vector is moved into the box, which leaves it without its matchers.
    int n = static_cast<int>(matchers.size());
    void* mem = lua_newuserdata(L, sizeof(OverloadBox));
    // The box is constructed before its metatable is attached, so __gc cannot run on raw memory.
    new (mem) OverloadBox{std::move(name), std::move(matchers), first, core};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &OverloadGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // Puts the box below the functions to make it upvalue 1. With three functions, f1 f2 f3 box
    // becomes box f1 f2 f3.
    lua_insert(L, -(n + 1));
    lua_pushcclosure(L, &OverloadEntry, n + 1);
}

void PushCallbackHandle(lua_State* L, const CallbackHandle& handle) {
    void* mem = lua_newuserdata(L, sizeof(CallbackHandle));
    new (mem) CallbackHandle(handle);
    // luaL_newmetatable leaves the metatable on the stack in both cases but returns nonzero only
    // when it created it, so the fields are filled in once per Lua state.
    if (luaL_newmetatable(L, HANDLE_META)) {
        lua_pushcfunction(L, &HandleGc);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, &HandleAdd);
        lua_setfield(L, -2, "__add");
        lua_pushcfunction(L, &HandleRemove);
        lua_setfield(L, -2, "__sub");
        lua_pushcfunction(L, &HandleCount);
        lua_setfield(L, -2, "__len");
        lua_createtable(L, 0, 4);
        lua_pushcfunction(L, &HandleAdd);
        lua_setfield(L, -2, "Add");
        lua_pushcfunction(L, &HandleRemove);
        lua_setfield(L, -2, "Remove");
        lua_pushcfunction(L, &HandleClear);
        lua_setfield(L, -2, "Clear");
        lua_pushcfunction(L, &HandleCount);
        lua_setfield(L, -2, "Count");
        lua_setfield(L, -2, "__index");
        // getmetatable in a script yields this string instead of the table, which keeps __gc and
        // the operators out of its reach.
        lua_pushstring(L, "callbacks");
        lua_setfield(L, -2, "__metatable");
    }
    lua_setmetatable(L, -2);
}

// Returns an empty string on success, otherwise the text that describes the rejected value.
// Nothing is raised here, and a rejected value leaves the field's callbacks unchanged.
std::string AssignCallbacks(lua_State* L, StateCore& core, void* field, const CallbackOpsTable* ops, int idx) {
    if (lua_isnil(L, idx)) {
        ops->clear(field);
        return {};
    }
    if (lua_isfunction(L, idx)) {
        // Assigning a function replaces the whole list; adding to it takes the handle's Add or
        // `+`.
        ops->clear(field);
        ops->add(field, FunctionRef::FromStack(core, L, idx));
        return {};
    }
    if (CallbackHandle* h = HandleAt(L, idx)) {
        // A handle is accepted only for the field it came from. This is the last step of
        // `obj.field = obj.field + f`, where the operator has already changed the list.
        if (h->field == field) return {};
        return "the callback list of another field";
    }
    return std::string("function expected, got ") + TypeNameAt(L, idx);
}

// Takes the value from the top of the stack and pops it. The raw set bypasses metamethods, so an
// entry lands in this table even if a base has the same name.
void SetInTable(lua_State* L, int tableRef, const std::string& name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

// Derived classes must change too: their __index may be their own methods table, whose chain leads
// to base methods but never to getters. Classes already switched are skipped, as are those without
// a generated function.
void UseClassIndexFunction(lua_State* L, StateCore& core, ClassInfo* cls) {
    if (cls->hasGetters) return;
    // The class and every class derived from it now need the getter-aware __index.
    core.classes.ForEach([&](ClassInfo& c) {
        if (c.hasGetters || c.indexFunctionRef == LUA_NOREF || !c.IsA(cls)) return;
        c.hasGetters = true;
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.metatableRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.indexFunctionRef);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
    });
}

// New is read once and captured, so it must be registered before this call; replacing it in the
// class table later does not change what calling the class does.
void SetClassCallToNew(lua_State* L, int classTableRef) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, classTableRef);
    if (lua_getmetatable(L, -1)) {
        // __call(cls, ...) -> cls.New(...)
        luaL_loadstring(L, "local new = ... return function(_, ...) return new(...) end");
        lua_getfield(L, -3, "New");
        lua_call(L, 1, 1);
        lua_setfield(L, -2, "__call");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

Binder::Binder(State& state) : core_(state.core()) {
    if (!core_ || !core_->IsOpen()) {
        engine::Debug::LogError("Binder: the Lua state is not open");
        // The empty core marks the binder as unusable, and the destructor tests it before touching
        // Lua.
        core_.reset();
        return;
    }
    lua_pushvalue(L(), LUA_GLOBALSINDEX);
    // The bottom entry stands for the globals table. EndNamespace never removes it, so there is
    // always a current namespace.
    namespaces_.push_back({"", NewRef(L()), true});
    EnsureShared(L(), SHARED_GC, &BoxGc);
    EnsureShared(L(), SHARED_EQ, &BoxEq);
    EnsureShared(L(), SHARED_TOSTRING, &BoxToString);
    // Each EnsureShared call left its function on the stack.
    lua_pop(L(), 3);
}

std::string ValueText(const char* name, std::initializer_list<float> parts) { return engine::ValueText(name, parts); }

Binder::~Binder() {
    // The state may have been closed before the binder goes away, and its registry is then gone.
    // Only namespace references are released; those in ClassInfo stay, as bound classes still need
    // them.
    if (!core_ || !core_->IsOpen()) return;
    for (const auto& ns : namespaces_) luaL_unref(L(), LUA_REGISTRYINDEX, ns.ref);
}

std::string Binder::Qualified(const std::string& name) const {
    const std::string& ns = namespaces_.back().fullName;
    return ns.empty() ? name : ns + "." + name;
}

// Enters one level per dotted part, creating tables as needed. "A.B" pushes "A" with opensCall
// true and then "A.B" with false, so one EndNamespace can undo both.
Binder& Binder::BeginNamespace(const std::string& name) {
    size_t start = 0;
    bool first = true;
    while (start <= name.size()) {
        size_t dot = name.find('.', start);
        std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        lua_State* L = this->L();
        lua_rawgeti(L, LUA_REGISTRYINDEX, namespaces_.back().ref);
        lua_getfield(L, -1, part.c_str());
        // An existing table is reused, so several calls can add to one namespace; a value of
        // another type is replaced by a new table.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        }
        lua_remove(L, -2);
        // Qualified reads the innermost entry, so the parent must already be pushed: "B" becomes
        // "A.B" only after "A" is on the list.
        namespaces_.push_back({Qualified(part), NewRef(L), first});
        first = false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *this;
}

Binder& Binder::EndNamespace() {
    // A dotted BeginNamespace entered one level per part; leave them all.
    while (namespaces_.size() > 1) {
        bool opened = namespaces_.back().opensCall;
        luaL_unref(L(), LUA_REGISTRYINDEX, namespaces_.back().ref);
        namespaces_.pop_back();
        // Stops at the level that began the call. After "A.B" it removes "A.B", then "A", and ends
        // there.
        if (opened) break;
    }
    return *this;
}

// Takes the value from the top of the stack and pops it.
void Binder::SetInNamespace(const std::string& name) {
    lua_State* L = this->L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, namespaces_.back().ref);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    // Inside a namespace the value also becomes a global under its short name, but only if that
    // name is still free. Of two classes with the same short name the first keeps the global, and
    // the second is reached through its namespace.
    if (namespaces_.size() > 1) {
        lua_getglobal(L, name.c_str());
        bool free = lua_isnil(L, -1);
        lua_pop(L, 1);
        if (free) {
            lua_pushvalue(L, -1);
            lua_setglobal(L, name.c_str());
        }
    }
    lua_pop(L, 1);
}

Binder& Binder::AddRawFunction(const std::string& name, lua_CFunction fn) {
    lua_pushcfunction(L(), fn);
    SetInNamespace(name);
    return *this;
}

namespace {
// `table` and `tableMt` must be absolute indices, since values are pushed before they are used. A
// failure to load or run the chunk is tolerated: the class then just has no __pairs.
void SetClassPairs(lua_State* L, const ClassInfo* cls, int table, int tableMt) {
    if (luaL_loadbuffer(L, CLASS_PAIRS, std::char_traits<char>::length(CLASS_PAIRS), "=class pairs") != 0) {
        lua_pop(L, 1);
        return;
    }
    // The five values follow the order of the chunk's parameters. The tables themselves are
    // captured, so members bound later appear as well, and a method or property is listed only if
    // no earlier source used its name.
    lua_pushvalue(L, table);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->staticGettersRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->constantsRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->methodsRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->gettersRef);
    if (lua_pcall(L, 5, 1, 0) != 0) {
        lua_pop(L, 1);
        return;
    }
    lua_setfield(L, tableMt, "__pairs");
}
}  // namespace

void Binder::BeginClassTables(ClassInfo* cls, const std::string& name, const ClassInfo* base, void* (*toBase)(void*),
                              engine::Object* (*asObject)(void*)) {
    lua_State* L = this->L();
    // A second binding ignores its arguments and keeps the first name, base and namespace.
    if (cls->metatableRef != LUA_NOREF) return;  // bound before: add to the same tables
    cls->name = name;
    cls->fullName = Qualified(name);
    cls->base = base;
    cls->toBase = base ? toBase : nullptr;
    cls->asEngineObject = asObject;

    NewTableWithBase(L, base ? base->methodsRef : LUA_NOREF);
    cls->methodsRef = NewRef(L);
    NewTableWithBase(L, base ? base->gettersRef : LUA_NOREF);
    cls->gettersRef = NewRef(L);
    NewTableWithBase(L, base ? base->settersRef : LUA_NOREF);
    cls->settersRef = NewRef(L);
    // Static tables and constants get no base link; STATIC_ACCESS asks the base's class table
    // instead, which also runs the base's static getters.
    lua_newtable(L);
    cls->staticGettersRef = NewRef(L);
    lua_newtable(L);
    cls->staticSettersRef = NewRef(L);
    lua_newtable(L);
    cls->constantsRef = NewRef(L);

    // The metatable of objects.
    lua_newtable(L);
    int mt = lua_gettop(L);
    // Ties the metatable to its ClassInfo by raw address, so the ClassInfo must not move or die
    // while objects of the class exist.
    lua_pushlightuserdata(L, BoxMetatableKey());
    lua_pushlightuserdata(L, cls);
    lua_rawset(L, mt);
    lua_getfield(L, LUA_REGISTRYINDEX, SHARED_GC);
    lua_setfield(L, mt, "__gc");
    lua_getfield(L, LUA_REGISTRYINDEX, SHARED_EQ);
    lua_setfield(L, mt, "__eq");
    lua_getfield(L, LUA_REGISTRYINDEX, SHARED_TOSTRING);
    lua_setfield(L, mt, "__tostring");
    lua_pushstring(L, name.c_str());
    lua_setfield(L, mt, "__metatable");
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->methodsRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->gettersRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->settersRef);
    lua_pushstring(L, name.c_str());
    // The second result, newindex, is on top and is stored first. The index function is kept by
    // reference even when unused now, so that UseClassIndexFunction can install it later.
    if (Generate(L, *core_, INSTANCE_ACCESS, 4)) {
        lua_setfield(L, mt, "__newindex");
        cls->indexFunctionRef = NewRef(L);
    }
    // Without property getters (here or in a base) lookups need no function: __index is the
    // methods table itself (bases chained through its metatable), the fastest obj:Method().
    cls->hasGetters = base && base->hasGetters;
    // A class derived from one with getters needs the function from the start, since
    // UseClassIndexFunction returns early for a base that was already switched.
    if (cls->hasGetters) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->indexFunctionRef);
    } else {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->methodsRef);
    }
    lua_setfield(L, mt, "__index");
    // Also marks the class as bound for the check at the top of this method.
    cls->metatableRef = NewRef(L);

    // The class table and its metatable.
    lua_newtable(L);
    int table = lua_gettop(L);
    lua_newtable(L);
    int tableMt = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->staticGettersRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->staticSettersRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->methodsRef);
    lua_pushstring(L, cls->fullName.c_str());
    // The parameters are positional, so a class without a base must pass nil here to keep the
    // constants in sixth place.
    if (base) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, base->classTableRef);
    } else {
        lua_pushnil(L);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->constantsRef);
    if (Generate(L, *core_, STATIC_ACCESS, 6)) {
        lua_setfield(L, tableMt, "__newindex");
        lua_setfield(L, tableMt, "__index");
    }
    lua_pushstring(L, name.c_str());
    lua_setfield(L, tableMt, "__name");
    SetClassPairs(L, cls, table, tableMt);
    lua_setmetatable(L, table);
    // NewRef pops one copy and SetInNamespace the other, which leaves the stack as it was on
    // entry.
    lua_pushvalue(L, table);
    cls->classTableRef = NewRef(L);
    SetInNamespace(name);
}

}  // namespace lua
