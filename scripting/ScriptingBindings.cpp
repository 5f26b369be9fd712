// Lua bindings of the scripting host's classes (LuaManager, LuaLoader, LuaHelper,
// LuaBehaviour, EventTriggerListener), and their registration as components for prefabs.
// Registration calls that fail (a taken name, a missing widget) raise a Lua error naming them.
#include <lua.hpp>

#include <stdexcept>

#include "app/LuaArgs.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"
#include "scripting/BindingRegistry.h"
#include "scripting/EventTriggerListener.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaHelper.h"
#include "scripting/LuaManager.h"

namespace GameLogic {

namespace {

using engine::GameObject;
using F = engine::CallablePtr;
using V = engine::Value;

// Throws the registration's error so the script sees it at the call.
void Check(bool ok, const std::string& error) {
    if (!ok) throw std::runtime_error(error);
}

// Lets prefabs and AddComponent create both classes by type name. LuaBehaviour also exposes its
// data string as a field, and the setter's result tells whether the given value was a string. The
// listener has no fields here.
void RegisterComponents() {
    engine::ComponentRegistry::Register<LuaBehaviour>("LuaBehaviour")
        .Field("data", [](LuaBehaviour& b, const V& v) { b.data = v.AsString(); return v.IsString(); },
               [](const LuaBehaviour& b) { return V(b.data); });
    engine::ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
}

// A raw Lua function, called with the type name as its first argument. The argument check comes
// before the std::string is built, so a Lua error raised by it skips no destructor. It returns one
// result, which GetType has to leave on top of the stack.
int GetTypeEntry(lua_State* L) {
    size_t len = 0;
    const char* name = luaL_checklstring(L, 1, &len);
    LuaHelper::GetType(L, std::string(name, len));
    return 1;
}

// Binds the loader and then the manager, whose luaLoader property hands a loader to scripts.
// Methods whose C++ signature does not suit a script are wrapped in lambdas; the others are bound
// by member pointer.
void BindManager(lua::Binder& b) {
    b.BeginClass<LuaLoader>("LuaLoader")
        .AddConstant("ConfigsName", LuaLoader::ConfigsName)
        .AddProperty("beZip", [](const LuaLoader& l) { return l.beZip; }, [](LuaLoader& l, bool on) { l.beZip = on; })
        .AddReadOnlyField("list", &LuaLoader::list)
        .AddMethod("InitConfigs", &LuaLoader::InitConfigs)
        .AddMethod("AddBundle", [](LuaLoader& l, const std::string& name) { return l.AddBundle(name); })
        .AddMethod("ReadFile", [](LuaLoader& l, const std::string& name) -> V {
            // A file that is not found becomes a null value, which a script can tell from an empty
            // file.
            auto bytes = l.ReadFile(name);
            return bytes ? V(engine::Bytes{std::move(*bytes)}) : V();
        })
        .AddMethod("AddSearchPath", &LuaLoader::AddSearchPath)
        .AddMethod("RemoveSearchPath", &LuaLoader::RemoveSearchPath)
        .EndClass();
    b.BeginClass<LuaManager, engine::Behaviour>("LuaManager")
        .AddStaticProperty("Instance", [] { return LuaManager::Instance(); })
        .AddProperty("luaLoader", [](const LuaManager& m) { return m.luaLoader; })
        .AddMethod("InitLua", &LuaManager::InitLua)
        .AddMethod("InitStart", &LuaManager::InitStart)
        .AddMethod("InitLuaBundle", &LuaManager::InitLuaBundle)
        .AddMethod("DoFile", &LuaManager::DoFile)
        .AddMethod("CallFunction", [](LuaManager& m, const std::string& name, V a, V b2, V c, V d, V e, V f) {
            // Six separate slots are the most a script can pass here; longer lists have to come as
            // one array.
            engine::ValueArray args = TrimmedArgs({a, b2, c, d, e, f});
            // A lone array is spread into the argument list: one argument holding 2 and 3 calls
            // the function with two arguments, 2 and 3. An array beside another argument is passed
            // on as it is.
            if (args.size() == 1 && args[0].IsArray()) args = args[0].AsArray();
            m.CallFunction(name, args);
        })
        .AddMethod("CallLuaFunction", &LuaManager::CallLuaFunction)
        .AddMethod("AddSearchPath", &LuaManager::AddSearchPath)
        .AddMethod("RemoveSearchPath", &LuaManager::RemoveSearchPath)
        .AddMethod("LuaGC", &LuaManager::LuaGC)
        .AddMethod("CanUseLua", &LuaManager::CanUseLua)
        .AddMethod("Close", &LuaManager::Close)
        .AddMethod("Reset", &LuaManager::Reset)
        .AddMethod("AttachProfiler", &LuaManager::AttachProfiler)
        .AddMethod("DetachProfiler", &LuaManager::DetachProfiler)
        .EndClass();
    b.BeginClass<LuaHelper>("LuaHelper")
        .AddStaticFunction("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
        .AddStaticFunction("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc)
        .EndClass();
}

// The five Add methods of LuaBehaviour report failure by a bool and an error string, so each is
// wrapped to turn a false result into a thrown error. RemoveClick and ClearClick are bound
// directly.
void BindBehaviours(lua::Binder& b) {
    b.BeginClass<LuaBehaviour, engine::Behaviour>("LuaBehaviour")
        .AddField("data", &LuaBehaviour::data)
        .AddMethod("AddClick", [](LuaBehaviour& l, GameObject* go, F f) {
            std::string error;
            // Check takes the string by reference and reads it only after AddClick has returned,
            // so the order in which the two arguments are evaluated does not matter. The same
            // holds for the wrappers below.
            Check(l.AddClick(go, f, &error), error);
        })
        .AddMethod("AddClickToChild", [](LuaBehaviour& l, GameObject* root, const std::string& name, F f) {
            std::string error;
            // The name may be a path below root, such as Row/Buy. A child that does not exist is
            // ignored and raises no error.
            Check(l.AddClickToChild(root, name, f, &error), error);
        })
        .AddMethod("AddToggle", [](LuaBehaviour& l, GameObject* go, F f) {
            std::string error;
            Check(l.AddToggle(go, f, &error), error);
        })
        .AddMethod("AddInputField_OnValueChanged", [](LuaBehaviour& l, GameObject* go, F f) {
            std::string error;
            Check(l.AddInputField_OnValueChanged(go, f, &error), error);
        })
        .AddMethod("AddInputField_OnEndEdit", [](LuaBehaviour& l, GameObject* go, F f) {
            std::string error;
            Check(l.AddInputField_OnEndEdit(go, f, &error), error);
        })
        .AddMethod("RemoveClick", &LuaBehaviour::RemoveClick)
        .AddMethod("ClearClick", &LuaBehaviour::ClearClick)
        .EndClass();
    using L = EventTriggerListener;
    // Callback fields support the delegate style in scripts: reading the field, adding or
    // subtracting a function and assigning the result back. Get adds a missing listener to the
    // object, while GetWithNil only looks for one.
    b.BeginClass<L, engine::Behaviour>("EventTriggerListener")
        .AddStaticFunction("Get", [](GameObject* go) { return L::Get(go); })
        .AddStaticFunction("GetWithNil", [](GameObject* go) { return L::GetWithNil(go); })
        .AddCallbackField("onTriggerEnter", &L::onTriggerEnter)
        .AddCallbackField("onTriggerExit", &L::onTriggerExit)
        .AddCallbackField("onTriggerStay", &L::onTriggerStay)
        .AddCallbackField("onCollisionEnter", &L::onCollisionEnter)
        .AddCallbackField("onCollisionExit", &L::onCollisionExit)
        .AddCallbackField("onCollisionStay", &L::onCollisionStay)
        .AddCallbackField("onPointerEnter", &L::onPointerEnter)
        .AddCallbackField("onPointerExit", &L::onPointerExit)
        .AddCallbackField("onPointerDown", &L::onPointerDown)
        .AddCallbackField("onPointerUp", &L::onPointerUp)
        .AddCallbackField("onPointerClick", &L::onPointerClick)
        .AddCallbackField("onInitializePotentialDrag", &L::onInitializePotentialDrag)
        .AddCallbackField("onBeginDrag", &L::onBeginDrag)
        .AddCallbackField("onDrag", &L::onDrag)
        .AddCallbackField("onEndDrag", &L::onEndDrag)
        .AddCallbackField("onDrop", &L::onDrop)
        .AddCallbackField("onScroll", &L::onScroll)
        .AddCallbackField("onUpdateSelected", &L::onUpdateSelected)
        .AddCallbackField("onSelect", &L::onSelect)
        .AddCallbackField("onDeselect", &L::onDeselect)
        .AddCallbackField("onSubmit", &L::onSubmit)
        .AddCallbackField("onCancel", &L::onCancel)
        .AddCallbackField("onMove", &L::onMove)
        .EndClass();
}

}  // namespace

// Registers the components first, then the classes under the GameLogic namespace, and last adds
// GetType by hand. That last step must follow BindManager, which creates the LuaHelper class it
// looks up.
void RegisterScriptingBindings(lua::State& state) {
    RegisterComponents();
    {
        // The inner block ends the binder's life before the raw stack calls below begin.
        lua::Binder binder(state);
        binder.BeginNamespace("GameLogic");
        BindManager(binder);
        BindBehaviours(binder);
        binder.EndNamespace();
    }
    // GetType answers with a class table, which needs the raw stack.
    if (const lua::ClassInfo* helper = state.core()->classes.Find<LuaHelper>()) {
        lua_State* L = state.L();
        // Pushes the class table through its registry reference. The setfield call then takes the
        // function off the stack and the final pop takes the table, so the stack ends at the
        // height it had before.
        lua_rawgeti(L, LUA_REGISTRYINDEX, helper->classTableRef);
        lua_pushcfunction(L, &GetTypeEntry);
        lua_setfield(L, -2, "GetType");
        lua_pop(L, 1);
    }
}

}  // namespace GameLogic
