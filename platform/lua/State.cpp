/*
 * Opens, feeds and closes one Lua state on behalf of C++ callers. Opening builds a core with a new
 * generation number, gives it the hooks, then loads the libraries and a Lua prelude that defines
 * the frame events and reroutes print and module loading. Later calls run code or look up dotted
 * names on the core's stack, convert values through ValueCrossing, and cut the stack back to where
 * it stood. Hooks are stored in State as well as in the core, so they outlive a close and apply
 * again at the next open. Script text reaches the state through the loader hook, for both require
 * and DoFile.
 */
#include "platform/lua/State.h"

#include <atomic>

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/lua/FileLoader.h"
#include "platform/lua/PbModule.h"
#include "platform/lua/ValueCrossing.h"

extern "C" int luaopen_cjson(lua_State* L);
extern "C" int luaopen_cjson_safe(lua_State* L);

namespace lua {

namespace {
// Counting starts at 1, so no state gets generation 0, the value a FrameDriver holds before
// SetState.
std::atomic<uint64_t> nextGeneration{1};

// The frame events scripts subscribe to: Add(fn[, obj]) / Remove(fn[, obj]) (AddListener and
// RemoveListener are the same); calling the event calls each listener as fn(obj, ...) or
// fn(...). Listeners added while the event runs wait for the next call; a failing listener is
// reported and the rest still run.
const char* const PRELUDE = R"lua(
local handler, report = ...
-- pairs() asks a table's __pairs first, as Lua 5.2 does: bound class tables list their members.
do
  local rawpairs, getmetatable, rawget, type = pairs, getmetatable, rawget, type
  pairs = function(t)
    local mt = getmetatable(t)
    local custom = type(mt) == "table" and rawget(mt, "__pairs")
    if custom then return custom(t) end
    return rawpairs(t)
  end
end
local xpcall, setmetatable = xpcall, setmetatable
local Event = {}
Event.__index = Event

function Event:Add(fn, obj)
  if fn == nil then return end
  local list = self._list
  for i = 1, #list do
    local e = list[i]
    if e.fn == fn and e.obj == obj and not e.removed then return end
  end
  list[#list + 1] = { fn = fn, obj = obj }
end

function Event:Remove(fn, obj)
  local list = self._list
  for i = 1, #list do
    local e = list[i]
    if e.fn == fn and e.obj == obj and not e.removed then
      e.removed = true
      self._dirty = true
      return
    end
  end
end

function Event:Clear()
  for _, e in ipairs(self._list) do e.removed = true end
  self._dirty = true
end

function Event:Count()
  local n = 0
  for _, e in ipairs(self._list) do if not e.removed then n = n + 1 end end
  return n
end

Event.AddListener = Event.Add
Event.RemoveListener = Event.Remove

local function compact(self)
  local kept = {}
  for _, e in ipairs(self._list) do if not e.removed then kept[#kept + 1] = e end end
  self._list = kept
  self._dirty = false
end

Event.__call = function(self, ...)
  local list = self._list
  self._running = (self._running or 0) + 1
  for i = 1, #list do
    local e = list[i]
    if not e.removed then
      local ok, err
      if e.obj ~= nil then
        ok, err = xpcall(e.fn, handler, e.obj, ...)
      else
        ok, err = xpcall(e.fn, handler, ...)
      end
      if not ok then report(err) end
    end
  end
  self._running = self._running - 1
  if self._dirty and self._running == 0 then compact(self) end
end

local function NewEvent(name)
  return setmetatable({ name = name, _list = {} }, Event)
end

_G.NewEvent = NewEvent
UpdateBeat = NewEvent("UpdateBeat")
LateUpdateBeat = NewEvent("LateUpdateBeat")
FixedUpdateBeat = NewEvent("FixedUpdateBeat")
)lua";

const char* const LAST_TRACEBACK = "marlin.lastTraceback";

// Copies by length, so bytes after an embedded zero survive. A value that is neither string nor
// number gives an empty string. lua_tolstring turns a number into a string in its stack slot, so
// don't use this on a key during lua_next.
std::string StringAt(lua_State* L, int idx) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return s ? std::string(s, len) : std::string();
}

// report(message): hands an error caught by the frame events' handler to the error hook.
int ReportFromScript(lua_State* L) {
    StateCore* core = StateCore::From(L);
    if (!core) return 0;
    // The traceback travels through the registry because the prelude passes only the error
    // message. If none was stored, StringAt turns the nil into an empty traceback.
    lua_getfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    try {
        std::string message = lua_isstring(L, 1) ? StringAt(L, 1) : std::string("(error without message)");
        std::string traceback = StringAt(L, -1);
        core->ReportError(message, traceback);
    } catch (const std::exception&) {
        // Reporting must never raise into the script.
    }
    // Cleared after use, so a later error that stores no traceback is not reported with this
    // one's.
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    return 0;
}

// print(...): the arguments made text by tostring and joined by tabs, to the print hook.
int Print(lua_State* L) {
    int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int i = 1; i <= n; ++i) {
        // tostring sits at the fixed index n + 1. The buffer may keep pieces of text on the stack
        // above it, so an index relative to the top would not stay valid through the loop.
        lua_pushvalue(L, n + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) luaL_addchar(&buffer, '\t');
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    StateCore* core = StateCore::From(L);
    try {
        std::string line = StringAt(L, -1);
        if (core && core->printHook) {
            core->printHook(line);
        } else {
            // Without a print hook, or when no core is found for this Lua state, the line goes to
            // the engine log.
            engine::Debug::Log(line);
        }
    } catch (const std::exception&) {
        // A failing print sink does not fail the script.
    }
    return 0;
}

// IsNull(obj): true for nil and for engine objects that have been destroyed.
int IsNull(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    ObjectBox* box = ToObjectBox(L, 1);
    // A box whose class has no asEngineObject is never null here, and neither is a plain Lua value
    // such as a number or a table.
    bool gone = box && box->cls->asEngineObject && box->cls->asEngineObject(box->object)->IsDestroyed();
    lua_pushboolean(L, gone);
    return 1;
}

// Each outcome leaves one value on top of the stack: the loaded chunk, a text saying why nothing
// was found, or the compile error.
enum class SearchResult { Loaded, NotFound, LoadError };

// Does the work of Searcher that needs C++ strings, and returns a code instead of raising compile
// errors itself. Lua errors can leave by longjmp, which skips destructors, so Searcher raises the
// error once these strings are gone.
SearchResult SearchScript(lua_State* L) {
    StateCore* core = StateCore::From(L);
    std::string name = luaL_checkstring(L, 1);
    for (char& c : name) {
        // Module names use dots and the loader gets slashes: require "game.ui.main" asks for
        // "game/ui/main", and the chunk is named "@game/ui/main".
        if (c == '.') c = '/';
    }
    std::optional<std::string> bytes;
    try {
        if (core && core->loader) bytes = core->loader(name);
    } catch (const std::exception& e) {
        // A throwing loader counts as not found: the exception must not cross Lua's C frames, and
        // require adds this text to its own "module not found" message.
        lua_pushfstring(L, "\n\tscript loader failed for '%s': %s", name.c_str(), e.what());
        return SearchResult::NotFound;
    }
    if (!bytes) {
        lua_pushfstring(L, "\n\tno script '%s' from the script loader", name.c_str());
        return SearchResult::NotFound;
    }
    std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunkName.c_str()) != 0) {
        return SearchResult::LoadError;
    }
    return SearchResult::Loaded;
}

// package.loaders entry: loads a module through the loader hook.
int Searcher(lua_State* L) {
    SearchResult result = SearchScript(L);
    if (result == SearchResult::LoadError) {
        return luaL_error(L, "error loading module '%s':\n\t%s", lua_tostring(L, 1), lua_tostring(L, -1));
    }
    // A function tells require to run it as the module; a string tells it to go on searching and
    // keep the text for its message.
    return 1;
}

// Resolves a dotted name with metamethods (the slow path), under protection.
int ResolveProtected(lua_State* L) {
    size_t len = 0;
    const char* name = lua_tolstring(L, 1, &len);
    std::string_view rest(name, len);
    // The value being indexed stays on top. For "a.b", the globals table is replaced by a, then a
    // by its b, which is returned. lua_gettable may run __index functions that raise, so this must
    // be called protected.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    while (true) {
        auto dot = rest.find('.');
        std::string_view part = rest.substr(0, dot);
        if (lua_isnil(L, -1)) return 1;
        lua_pushlstring(L, part.data(), part.size());
        lua_gettable(L, -2);
        lua_remove(L, -2);
        if (dot == std::string_view::npos) return 1;
        rest.remove_prefix(dot + 1);
        // Only tables and userdata are indexed further. With a string s, "s.len" gives nil,
        // although Lua's own string metatable would find a function.
        if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
            lua_pushnil(L);
            return 1;
        }
    }
}
}  // namespace

State::~State() { Close(); }

bool State::Open() {
    Close();
    lua_State* L = luaL_newstate();
    if (!L) {
        engine::Debug::LogError("Lua state could not be created");
        return false;
    }
    // A new generation at each open makes references and drivers from an earlier state
    // recognisably stale.
    core_ = std::make_shared<StateCore>(L, nextGeneration.fetch_add(1));
    // Attaching the core and installing the hooks come before any library runs, so code called
    // during opening can already find its core and report errors. The prelude comes last because
    // it changes print and package.loaders, which luaL_openlibs creates.
    core_->AttachTo(L);
    InstallHooks();
    luaL_openlibs(L);
    bool ok = OpenLibrary("cjson", &luaopen_cjson) && OpenLibrary("cjson.safe", &luaopen_cjson_safe) &&
              OpenLibrary("pb", &luaopen_pb) && InstallPrelude();
    lua_settop(L, 0);
    if (!ok) {
        engine::Debug::LogError("Lua state could not open its libraries");
        Close();
    }
    return ok;
}

void State::Close() {
    if (!core_) return;
    // The member is emptied before the core closes, so code run by the closing sees this State as
    // closed, and a nested Close returns at once. The local pointer keeps the core alive until its
    // Close returns.
    auto core = std::move(core_);
    core_.reset();
    core->Close();
}

void State::InstallHooks() {
    core_->errorHook = errorHook_;
    core_->printHook = printHook_;
    if (loader_) {
        core_->loader = loader_;
    } else {
        // The current FileLoader is looked up at each call, so one created or destroyed after the
        // state opened is taken into account.
        core_->loader = [](const std::string& name) -> std::optional<std::string> {
            if (FileLoader* loader = FileLoader::Current()) return loader->ReadFile(name);
            return std::nullopt;
        };
    }
    // Without its own hook the file reader follows the loader. That is why SetLoader reruns this
    // whole method instead of assigning one field.
    core_->fileReader = fileReader_ ? fileReader_ : core_->loader;
}

void State::SetErrorHook(ErrorHook hook) {
    errorHook_ = std::move(hook);
    if (core_) core_->errorHook = errorHook_;
}

void State::SetPrintHook(PrintHook hook) {
    printHook_ = std::move(hook);
    if (core_) core_->printHook = printHook_;
}

void State::SetLoader(LoaderHook hook) {
    // An empty hook brings back the default, the current FileLoader.
    loader_ = std::move(hook);
    if (core_) InstallHooks();
}

void State::SetFileReader(LoaderHook hook) {
    fileReader_ = std::move(hook);
    if (core_) InstallHooks();
}

bool State::OpenLibrary(const char* name, lua_CFunction opener) {
    if (!IsOpen()) return false;
    StateCore& core = *core_;
    lua_State* L = core.L();
    CallScope scope(core);
    lua_pushcfunction(L, opener);
    // The opener gets the library name as its argument, as it would from require.
    lua_pushstring(L, name);
    if (!core.ProtectedCall(L, 1, 1)) return false;
    // "_LOADED" in the registry is the table scripts see as package.loaded. Storing the library
    // there lets require "cjson.safe" return it without asking any searcher.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
    return true;
}

bool State::InstallPrelude() {
    lua_State* L = core_->L();
    lua_pushcfunction(L, &Print);
    lua_setglobal(L, "print");
    lua_pushcfunction(L, &IsNull);
    lua_setglobal(L, "IsNull");
    // Script loading goes through the loader hook only: after package.preload, our searcher
    // replaces the file-system and native-library searchers.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, &Searcher);
        lua_rawseti(L, -2, 2);
        // Clears from the end down to slot 3. With Lua 5.1's usual four entries, slots 4 and 3 go,
        // leaving package.preload and Searcher. Any entry left behind would let scripts load
        // modules past the loader hook.
        for (int i = static_cast<int>(lua_objlen(L, -1)); i > 2; --i) {
            lua_pushnil(L);
            lua_rawseti(L, -2, i);
        }
    }
    lua_pop(L, 2);
    if (luaL_loadbuffer(L, PRELUDE, std::char_traits<char>::length(PRELUDE), "=prelude") != 0) {
        core_->ReportError(StringAt(L, -1), "");
        lua_pop(L, 1);
        return false;
    }
    // These two values become the prelude's "handler" and "report", in this order.
    lua_rawgeti(L, LUA_REGISTRYINDEX, core_->tracebackRef);
    lua_pushcfunction(L, &ReportFromScript);
    CallScope scope(*core_);
    return core_->ProtectedCall(L, 2, 0);
}

bool State::DoString(std::string_view code, const std::string& chunkName, engine::ValueArray* results) {
    if (!IsOpen()) return false;
    StateCore& core = *core_;
    CallScope scope(core);
    lua_State* L = core.L();
    // The stack may already hold values when a script's call into C++ leads here, so results are
    // counted from base, not from the bottom.
    int base = lua_gettop(L);
    if (luaL_loadbuffer(L, code.data(), code.size(), chunkName.c_str()) != 0) {
        core.ReportError(StringAt(L, -1), "");
        lua_settop(L, base);
        return false;
    }
    if (!core.ProtectedCall(L, 0, LUA_MULTRET)) return false;
    if (results) {
        // The caller's array is touched only after a successful run; on failure it keeps its old
        // contents.
        results->clear();
        for (int i = base + 1; i <= lua_gettop(L); ++i) results->push_back(ValueCrossing::ToValue(L, core, i));
    }
    lua_settop(L, base);
    return true;
}

bool State::DoFile(const std::string& name, engine::ValueArray* results) {
    if (!IsOpen()) return false;
    // A copy of the pointer keeps this core alive for the reports below, even if the loader closes
    // or reopens the state. DoString then checks again whether a state is open.
    auto core = core_;
    std::optional<std::string> bytes;
    try {
        if (core->loader) bytes = core->loader(name);
    } catch (const std::exception& e) {
        core->ReportError("script loader failed for " + name + ": " + e.what(), "");
        return false;
    }
    if (!bytes) {
        core->ReportError("cannot open " + name + ": not found by the script loader", "");
        return false;
    }
    // The name goes to the loader as given: unlike in require, dots are not turned into slashes.
    return DoString(*bytes, "@" + name, results);
}

// Leaves the value on top and returns its type, or LUA_TNONE on failure. Tables met on the way may
// remain below it, so callers note the stack top first and restore it afterwards.
int State::PushByName(StateCore& core, std::string_view dottedName) {
    lua_State* L = core.L();
    // Raw lookups with the cached key strings; intermediate tables stay on the stack (the
    // caller cuts it back), which spares moving them out of the way. A nil met where a
    // metatable could supply the name, or a non-table on the way, hands over to the slow path.
    if (const std::vector<int>* keys = core.NameKeys(dottedName)) {
        const size_t n = keys->size();
        const int* key = keys->data();
        // Each name part leaves one more value on the stack, so only longer names need to ask for
        // room.
        if (n > 3 && !lua_checkstack(L, static_cast<int>(n) + 2)) return LUA_TNONE;
        lua_rawgeti(L, LUA_REGISTRYINDEX, key[0]);
        lua_rawget(L, LUA_GLOBALSINDEX);
        int type = lua_type(L, -1);
        bool slow = false;
        if (type == LUA_TNIL && lua_getmetatable(L, LUA_GLOBALSINDEX)) {
            // lua_getmetatable pushes only when there is a metatable, so there are two values to
            // drop here: the metatable and the nil.
            lua_pop(L, 2);
            slow = true;  // the globals table has a metatable: it may know the name
        }
        for (size_t i = 1; !slow && i < n; ++i) {
            // For "a.b.c" with a.b nil and no metatable on a, the search ends here with that nil
            // on top; c is never looked up.
            if (type == LUA_TNIL) return type;
            if (type != LUA_TTABLE) {
                lua_pop(L, 1);
                slow = true;  // userdata or a value with metamethods: the slow path decides
                break;
            }
            lua_rawgeti(L, LUA_REGISTRYINDEX, key[i]);
            lua_rawget(L, -2);
            type = lua_type(L, -1);
            if (type == LUA_TNIL && lua_getmetatable(L, -2)) {
                lua_pop(L, 2);
                slow = true;  // may come from __index
            }
        }
        if (!slow) return type;
    }
    // The slow path starts over from the globals with the whole name, so whatever the fast path
    // left on the stack doesn't matter.
    lua_pushcfunction(L, &ResolveProtected);
    lua_pushlstring(L, dottedName.data(), dottedName.size());
    return core.ProtectedCall(L, 1, 1) ? lua_type(L, -1) : LUA_TNONE;
}

engine::Value State::CallFunction(std::string_view dottedName, const engine::ValueArray& args) {
    engine::Value result;  // one object returned on every path, built in place
    if (!core_ || !core_->IsOpen()) return result;
    StateCore& core = *core_;
    CallScope scope(core);
    lua_State* L = core.L();
    int base = lua_gettop(L);
    // The traceback handler goes in first, at base + 1. For "a.b" the stack is then handler, a,
    // function, so the handler isn't right below the function and the call must be given its
    // absolute index.
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
    if (PushByName(core, dottedName) != LUA_TFUNCTION ||
        (!args.empty() && !lua_checkstack(L, static_cast<int>(args.size()) + 4))) {
        // A name that doesn't lead to a function gives null without a report from here, so scripts
        // may leave out optional functions.
        lua_settop(L, base);
        return result;
    }
    for (const auto& arg : args) ValueCrossing::Push(L, core, arg);
    if (!core.ProtectedCallAt(L, base + 1, static_cast<int>(args.size()), 1, dottedName)) return result;
    if (lua_type(L, -1) != LUA_TNIL) result = ValueCrossing::ToValue(L, core, -1);
    lua_settop(L, base);
    return result;
}

std::shared_ptr<FunctionRef> State::GetFunction(std::string_view dottedName) {
    if (!IsOpen()) return nullptr;
    StateCore& core = *core_;
    CallScope scope(core);
    lua_State* L = core.L();
    int base = lua_gettop(L);
    std::shared_ptr<FunctionRef> ref;
    // The reference has to be made before the stack is cut back, while the function is still on
    // top.
    if (PushByName(core, dottedName) == LUA_TFUNCTION) ref = FunctionRef::FromStack(core, L, -1);
    lua_settop(L, base);
    return ref;
}

// Returns what the module returned, converted to a Value, or null when loading fails. A module
// already in package.loaded is not loaded again.
engine::Value State::Require(const std::string& name) {
    if (!IsOpen()) return {};
    StateCore& core = *core_;
    CallScope scope(core);
    lua_State* L = core.L();
    int base = lua_gettop(L);
    lua_getglobal(L, "require");
    lua_pushlstring(L, name.data(), name.size());
    if (!core.ProtectedCall(L, 1, 1)) return {};
    engine::Value result = ValueCrossing::ToValue(L, core, -1);
    lua_settop(L, base);
    return result;
}

void State::Collect() {
    // Runs a full collection, which can also release C++ objects held only by boxes that scripts
    // no longer reach.
    if (IsOpen()) lua_gc(core_->L(), LUA_GCCOLLECT, 0);
}

size_t State::MemoryBytes() const {
    if (!IsOpen()) return 0;
    lua_State* L = core_->L();
    // Lua reports whole kilobytes and the remaining bytes separately: 300 and 512 make 300 * 1024
    // + 512 = 307712.
    return static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
}

void State::Push(const engine::Value& value) {
    // The value stays on the stack for the caller to remove. When the state is closed nothing is
    // pushed.
    if (IsOpen()) ValueCrossing::Push(core_->L(), *core_, value);
}

engine::Value State::ToValue(int idx) {
    if (!IsOpen()) return {};
    return ValueCrossing::ToValue(core_->L(), *core_, idx);
}

}  // namespace lua
