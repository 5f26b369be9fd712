/*
 * Runs the life of the Lua state from creation to disposal. InitLua builds the loader and the
 * state, installs the hooks, opens the libraries and binds the classes; InitStart must follow to
 * run the main script and add the frame driver. DoFile, CallFunction and LuaGC pass through
 * CanUseLua and do nothing until that driver exists. Close undoes it all and may be repeated,
 * which is why InitLua, OnDestroy and the destructor can each call it.
 */
#include "scripting/LuaManager.h"

#include <lua.hpp>

#include "app/AppConst.h"
#include "app/GameManager.h"
#include "app/Util.h"
#include "platform/engine/Debug.h"
#include "platform/lua/FrameDriver.h"
#include "platform/lua/PbModule.h"
#include "platform/lua/ScriptRoutines.h"
#include "scripting/BindingRegistry.h"

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace GameLogic {

namespace {

// Registry slot of the profiler module's table while it is attached.
constexpr const char* PROFILER_KEY = "GameLogic.LuaManager.profiler";

}  // namespace

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() { Close(); }

void LuaManager::OnDestroy() {
    // The game manager's tear-down (socket layer unload, then this close) comes first even
    // when this object is destroyed before the game manager's.
    if (auto game = GameManager::Existing()) game->TearDown();
    Close();
    BehaviourSingleton<LuaManager>::OnDestroy();
}

void LuaManager::InitLua() {
    // A second InitLua starts afresh: the old driver, state and loader go before new ones are
    // made.
    Close();
    luaLoader = LuaLoader::Create();
    if (!luaLoader) return;
    luaState = std::make_shared<lua::State>();
    std::weak_ptr<LuaLoader> loader = luaLoader;
    // A script may close the state while it runs; the loader it then asks may be gone.
    luaState->SetLoader([loader](const std::string& name) -> std::optional<std::string> {
        if (auto l = loader.lock()) return l->ReadFile(name);
        return std::nullopt;
    });
    // The hook holds the shared slot, not the function in it, so a callback set later with
    // SetErrorCallback takes effect without installing the hook again.
    luaState->SetErrorHook([callback = errorCallback_](const std::string& message, const std::string& traceback) {
        if (*callback) (*callback)(message, traceback);
    });
    if (printCallback_) luaState->SetPrintHook(printCallback_);
    if (!luaState->Open()) {
        luaState.reset();
        luaLoader.reset();
        return;
    }
    OpenLibs();
    // Opening the libraries may leave values on the stack; binding starts from an empty one.
    lua_settop(luaState->L(), 0);
    Bind();
}

void LuaManager::OpenLibs() {
    if (!luaState || !luaState->IsOpen()) return;
    luaState->OpenLibrary("pb", &luaopen_pb);
    OpenCJson();
}

void LuaManager::OpenCJson() {
    if (!luaState || !luaState->IsOpen()) return;
    luaState->OpenLibrary("cjson", &luaopen_cjson);
    luaState->OpenLibrary("cjson.safe", &luaopen_cjson_safe);
}

void LuaManager::Bind() {
    if (!luaState || !luaState->IsOpen()) return;
    BindingRegistry::BindAll(*luaState);
    // shared_from_this needs a manager already owned by a shared_ptr, so Bind cannot run from the
    // constructor.
    lua::ScriptRoutines::Register(*luaState, std::static_pointer_cast<engine::Behaviour>(shared_from_this()));
}

void LuaManager::InitLuaPath() {
    if (!AppConst::luaBundleMode) AddSearchPath(AppConst::GameResRealPath + "/~Lua");
}

void LuaManager::InitStart() {
    if (!luaState || !luaLoader) return;
    // The search path must be in place before Main.lua is looked up. The driver comes last, so on
    // a first start CanUseLua is still false while Main runs, and DoFile or CallFunction on this
    // manager are dropped until it returns.
    InitLuaPath();
    StartMain();
    StartLooper();
}

void LuaManager::StartMain() {
    if (!luaState) return;
    luaState->DoFile("Main.lua");
    if (auto main = luaState->GetFunction("Main")) {
        main->Call({});
        main->Release();
    }
}

void LuaManager::StartLooper() {
    // Checked again because Main may have closed the state just before this step.
    if (!luaState || !gameObject()) return;
    // Keeps a single driver on the object when the looper is started again.
    if (auto existing = gameObject()->GetComponent<lua::FrameDriver>()) engine::Object::DestroyImmediate(existing);
    luaLooper = gameObject()->AddComponent<lua::FrameDriver>();
    if (luaLooper) luaLooper->SetState(*luaState);
}

bool LuaManager::CanUseLua() const {
    // The engine can destroy the driver while this pointer still holds it, so a null check alone
    // would not do.
    return engine::IsAlive(luaLooper) && luaState && luaState->IsOpen() && luaLoader;
}

void LuaManager::DoFile(const std::string& filename) {
    if (CanUseLua()) luaState->DoFile(filename);
}

void LuaManager::CallFunction(const std::string& funcName, const engine::ValueArray& args) {
    if (CanUseLua()) luaState->CallFunction(funcName, args);
}

void LuaManager::CallLuaFunction(const std::string& Path, const std::string& FunctionName) {
    // Does not ask CanUseLua, so it also works before the driver is attached, for instance while
    // Main runs.
    if (!luaState) return;
    luaState->DoFile(Path);
    if (auto function = luaState->GetFunction(FunctionName)) {
        function->Call({});
        function->Release();
    }
}

void LuaManager::AddSearchPath(const std::string& path) {
    if (!luaState) return;
    if (luaLoader) luaLoader->AddSearchPath(path);
    engine::Debug::Log("AddSearchPath:" + path);
}

void LuaManager::RemoveSearchPath(const std::string& path) {
    if (!luaState) return;
    if (luaLoader) luaLoader->RemoveSearchPath(path);
    engine::Debug::Log("RemoveSearchPath:" + path);
}

void LuaManager::LuaGC() {
    if (CanUseLua()) luaState->Collect();
}

void LuaManager::Close() {
    if (luaLooper) {
        // The driver lets go of the state and is destroyed before the state closes, so no frame
        // update can reach a closed state.
        luaLooper->luaState.reset();
        engine::Object::DestroyImmediate(luaLooper);
        luaLooper.reset();
    }
    if (luaState) {
        luaState->Close();
        luaState.reset();
    }
    luaLoader.reset();
}

void LuaManager::SetErrorCallback(ErrorCallback callback) { *errorCallback_ = std::move(callback); }

void LuaManager::SetPrintCallback(PrintCallback callback) {
    // Kept here as well as in the state, because InitLua hands it to the next state it creates.
    printCallback_ = std::move(callback);
    if (luaState) luaState->SetPrintHook(printCallback_);
}

bool LuaManager::HasProfiler() const {
    if (!luaState || !luaState->IsOpen()) return false;
    lua_State* L = luaState->L();
    lua_getfield(L, LUA_REGISTRYINDEX, PROFILER_KEY);
    bool present = lua_istable(L, -1);
    lua_pop(L, 1);
    return present;
}

// Needs an open state and an attached profiler, which the callers ensure; a name that is not a
// function in the table is skipped.
void LuaManager::CallProfiler(const char* function) {
    lua_State* L = luaState->L();
    lua::CallScope scope(*luaState->core());
    int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, PROFILER_KEY);
    lua_getfield(L, -1, function);
    if (lua_isfunction(L, -1)) {
        // The stack holds the table, then the function; copying the table on top makes it the one
        // argument, like a method call with ":" in Lua.
        lua_pushvalue(L, -2);
        luaState->core()->ProtectedCall(L, 1, 0);
    }
    lua_settop(L, top);
}

void LuaManager::AttachProfiler() {
    if (!luaState || !luaState->IsOpen() || HasProfiler()) return;
    lua_State* L = luaState->L();
    lua::CallScope scope(*luaState->core());
    int top = lua_gettop(L);
    lua_getglobal(L, "require");
    lua_pushstring(L, "profiler");
    // If require fails or returns something other than a table, nothing is stored and HasProfiler
    // stays false, so attaching can be tried again later.
    if (luaState->core()->ProtectedCall(L, 1, 1) && lua_istable(L, -1)) {
        lua_setfield(L, LUA_REGISTRYINDEX, PROFILER_KEY);
        CallProfiler("start");
    }
    lua_settop(L, top);
}

void LuaManager::DetachProfiler() {
    if (!HasProfiler()) return;
    // Must come before the slot is cleared, since CallProfiler finds the table through it.
    CallProfiler("stop");
    lua_State* L = luaState->L();
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, PROFILER_KEY);
}

}  // namespace GameLogic
