// Lua binding of GameLogic.NetworkManager (App.NetWorkMgr), whole to the scripts. The native
// callback parameters take script functions too (a text callback and a no-argument error one).
#include "app/LuaArgs.h"
#include "network/NetworkBindingsLua.h"
#include "network/NetworkManager.h"
#include "platform/lua/Binder.h"

namespace GameLogic {
namespace {

// A null script function becomes an empty TextCallback, not a wrapper around nothing, so the
// manager can still tell that no callback was given. Otherwise the wrapper keeps its own copy of
// the handle, because the reply arrives long after the binding call has returned.
NetworkManager::TextCallback TextCallbackOf(const engine::CallablePtr& fn) {
    if (!fn) return nullptr;
    return [fn](const std::string& text) {
        // Validity is tested when the reply arrives, not when the request starts: the script
        // function may have gone in between, and the text is then dropped.
        if (fn->IsValid()) fn->Call({engine::Value(text)});
    };
}

// Same scheme as TextCallbackOf for errors: null stays empty, and a handle that is no longer valid
// at the time of the failure is skipped.
NetworkManager::ErrorAction ErrorActionOf(const engine::CallablePtr& fn) {
    if (!fn) return nullptr;
    return [fn] {
        if (fn->IsValid()) fn->Call({});
    };
}

}  // namespace

void RegisterNetworkManagerBindings(lua::State& state) {
    using Fn = engine::CallablePtr;
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<NetworkManager>("NetworkManager")
        .AddStaticProperty("Instance", [] { return NetworkManager::Instance(); })
        .AddMethod("AddSocket", [](NetworkManager& m, const std::string& ip, int port) { return m.AddSocket(ip, port); })
        .AddProperty("socketCount", [](const NetworkManager& m) { return static_cast<int>(m.socketList.size()); })
        .AddMethod("GetSocket", [](NetworkManager& m, int index) -> std::shared_ptr<SocketClient> {
            // 0-based, as the list's index.
            if (index < 0 || static_cast<size_t>(index) >= m.socketList.size()) return nullptr;
            // The cast is reached only for an index in range. With two clients, 0 and 1 return a
            // client while -1 and 2 return null; without the sign test, -1 would turn into a huge
            // size_t.
            return m.socketList[static_cast<size_t>(index)];
        })
        .AddMethod("OnInit", &NetworkManager::OnInit)
        .AddMethod("Unload", &NetworkManager::Unload)
        .AddMethod("Reset", &NetworkManager::Reset)
        .AddMethod("SendGetHttp", [](NetworkManager& m, const std::string& url, Fn callback, Fn sharpFunc, Fn errorAction,
                                     Fn errorLuaFunc) {
            // Only the two middle callbacks are wrapped, since their parameters are native
            // function types; callback and errorLuaFunc go through as script callables.
            m.SendGetHttp(url, callback, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction), errorLuaFunc);
        })
        .AddMethod("SendAndroidData", [](NetworkManager& m, const std::string& url) { m.SendAndroidData(url); })
        .AddMethod("SendHttpPost_Raw_Lua", [](NetworkManager& m, const std::string& url, const std::string& data, Fn callback,
                                              Fn errorLuaFunc) { m.SendHttpPost_Raw_Lua(url, data, callback, errorLuaFunc); })
        .AddMethod("SendHttpPost_Raw_CSharp",
                   [](NetworkManager& m, const std::string& url, const std::string& data, Fn sharpFunc, Fn errorAction) {
                       // Both callbacks need wrapping here because this variant has no
                       // script-callable parameters at all.
                       m.SendHttpPost_Raw_CSharp(url, data, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction));
                   })
        .AddMethod("SendHttpPost_Json_Lua", [](NetworkManager& m, const std::string& url, const std::string& data,
                                               Fn callback, Fn errorLuaFunc) { m.SendHttpPost_Json_Lua(url, data, callback, errorLuaFunc); })
        .AddMethod("SendHttpPost_Json_CSharp",
                   [](NetworkManager& m, const std::string& url, const std::string& data, Fn sharpFunc, Fn errorAction) {
                       m.SendHttpPost_Json_CSharp(url, data, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction));
                   })
        .AddMethod("SendHttpPost_Raw_Lua_New",
                   [](NetworkManager& m, const std::string& url, const std::string& appId, const std::string& data, Fn callback,
                      Fn errorLuaFunc) { m.SendHttpPost_Raw_Lua_New(url, appId, data, callback, errorLuaFunc); })
        .AddMethod("HttpPost_Co", [](NetworkManager& m, const std::string& url, const std::string& data, Fn callback,
                                     Fn sharpFunc, Fn errorAction, Fn errorLuaFunc) {
            // Calling HttpPost_Co yields a routine that has to be started on the manager, so the
            // binding does both. The lambda returns nothing: a script gets no handle with which to
            // stop this single request.
            m.StartCoroutine(m.HttpPost_Co(url, data, callback, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction), errorLuaFunc));
        })
        .AddMethod("HttpPost_Co_New", [](NetworkManager& m, const std::string& url, const std::string& appId,
                                         const std::string& data, Fn callback, Fn sharpFunc, Fn errorAction, Fn errorLuaFunc) {
            // Started on the manager like HttpPost_Co, with the application id passed as an extra
            // argument ahead of the data.
            m.StartCoroutine(
                m.HttpPost_Co_New(url, appId, data, callback, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction), errorLuaFunc));
        })
        .AddStaticFunction("SignStringCreator", &NetworkManager::SignStringCreator)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
