#pragma once
// Owns the client's single Lua state: creates it, opens the native libraries, binds the
// framework's classes, runs "Main.lua" and its Main, attaches the per-frame driver, and offers
// by-name calls into the scripts. A behaviour singleton on its own persistent object.
// CanUseLua() is true only between InitStart and Close; calls made outside that window are
// dropped silently. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/BehaviourSingleton.h"
#include "app/LuaArgs.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"
#include "platform/lua/State.h"
#include "scripting/LuaLoader.h"

namespace lua {
class FrameDriver;
}

namespace GameLogic {

class LuaManager : public GameCore::BehaviourSingleton<LuaManager> {
public:
    using ErrorCallback = std::function<void(const std::string& message, const std::string& traceback)>;
    using PrintCallback = std::function<void(const std::string& line)>;

    LuaManager();
    ~LuaManager() override;

    // The state, its loader and the per-frame driver; null while absent.
    std::shared_ptr<lua::State> luaState;
    std::shared_ptr<LuaLoader> luaLoader;
    std::shared_ptr<lua::FrameDriver> luaLooper;

    // Creates the loader and the state, opens the libraries and binds the classes. On failure
    // (logged) the manager stays unusable.
    void InitLua();
    // Search path (folder mode), Main.lua and Main, then the per-frame driver.
    void InitStart();
    void OpenLibs();
    void OpenCJson();
    void Bind();
    void InitLuaPath();
    void InitLuaBundle() {}
    void StartMain();
    void StartLooper();

    // Runs a script by module path when the state is usable.
    void DoFile(const std::string& filename);
    // Calls the global function at a dotted name ("Game.Initialize") with the arguments;
    // results are dropped. A missing function or an unusable state does nothing.
    void CallFunction(const std::string& funcName, const engine::ValueArray& args = {});
    // Runs the file, then calls its global function FunctionName; needs only a state.
    void CallLuaFunction(const std::string& Path, const std::string& FunctionName);
    void AddSearchPath(const std::string& path);
    void RemoveSearchPath(const std::string& path);
    void LuaGC();
    bool CanUseLua() const;
    // Destroys the driver, disposes the state and the loader; CanUseLua() is false afterwards.
    void Close();
    void Reset() { Close(); }
    void AttachProfiler();
    void DetachProfiler();
    bool HasProfiler() const;

    // Every Lua error (message, traceback) also goes here; kept across restarts of the state.
    void SetErrorCallback(ErrorCallback callback);
    // Where the scripts' print goes (default: the engine log); kept across restarts.
    void SetPrintCallback(PrintCallback callback);

    const char* TypeName() const override { return "LuaManager"; }

    static void Describe(auto& d) {
        using M = LuaManager;
        using V = engine::Value;
        d.Class("GameLogic.LuaManager",
                "Owns the script state: start, by-name calls, search paths, collection",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the Lua manager, nil before start-up",
                         [] { return LuaManager::Instance(); });
        d.ReadOnly("luaLoader", "the script loader, nil while absent",
                   [](const LuaManager& m) { return m.luaLoader; });
        d.Method("InitLua", "creates the loader and the state and binds the classes", &M::InitLua);
        d.Method("InitStart", "runs Main.lua and Main, then starts the per-frame driver", &M::InitStart);
        d.Method("InitLuaBundle", "kept for scripts; does nothing", &M::InitLuaBundle);
        d.Method("DoFile", "runs a script by module path", &M::DoFile);
        d.Method("CallFunction",
                 "calls the global function at a dotted name with up to six values (or one sequence table)",
                 [](LuaManager& m, const std::string& name, V a, V b, V c, V e, V f, V g) {
                     m.CallFunction(name, SpreadArgs({a, b, c, e, f, g}));
                 });
        d.Method("CallLuaFunction", "runs a file, then calls its global function", &M::CallLuaFunction);
        d.Method("AddSearchPath", "adds a folder scripts are searched in", &M::AddSearchPath);
        d.Method("RemoveSearchPath", "removes a script search folder", &M::RemoveSearchPath);
        d.Method("LuaGC", "runs a full collection of the state", &M::LuaGC);
        d.Method("CanUseLua", "the state is usable", &M::CanUseLua);
        d.Method("Close", "disposes the driver, the state and the loader", &M::Close);
        d.Method("Reset", "closes the state", &M::Reset);
        d.Method("AttachProfiler", "starts the script profiler", &M::AttachProfiler);
        d.Method("DetachProfiler", "stops the script profiler", &M::DetachProfiler);
    }

protected:
    void OnDestroy() override;

private:
    // Calls a function of the profiler table held in the registry with the table itself.
    void CallProfiler(const char* function);

    // Shared with the state's hook, which may run while a closing state unwinds.
    std::shared_ptr<ErrorCallback> errorCallback_ = std::make_shared<ErrorCallback>();
    PrintCallback printCallback_;
};

}  // namespace GameLogic
