#pragma once
// Owner of the game-server connections, which it steps every frame in creation order, and of
// the framework's HTTP requests: plain GET, JSON POST, and JSON POST signed with an application
// id, a random nonce (UUID version 4) and an MD5 signature. Every request is an independent
// routine on this behaviour (stopping its routines abandons them without callbacks); results go
// to script functions, native callbacks, or both. HTTPS servers are held to the pinned public
// key when one is configured. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "network/AcceptAllCertificatesSignedWithASpecificPublicKey.h"
#include "network/SocketClient.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class NetworkManager : public GameCore::BehaviourSingleton<NetworkManager> {
public:
    using TextCallback = std::function<void(const std::string& text)>;
    using ErrorAction = std::function<void()>;

    const char* TypeName() const override { return "NetworkManager"; }

    // ---- Connections ----
    std::vector<std::shared_ptr<SocketClient>> socketList;
    // A client for the address, owned by this manager until Reset.
    std::shared_ptr<SocketClient> AddSocket(std::string ipAddress, int port);
    // "SocketManager.Start" / "SocketManager.Unload" in the scripts.
    void OnInit();
    void Unload();
    // Closes every client (no script is told) and empties the list; their message counts stay
    // in the totals below.
    void Reset();
    // Messages sent to and received from the game servers by every client this manager has
    // owned, those already closed by Reset included.
    int64_t MessagesSent() const;
    int64_t MessagesReceived() const;

    // ---- HTTP (any callback may be null) ----
    void SendGetHttp(std::string url, engine::CallablePtr callback, TextCallback sharpFunc, ErrorAction errorAction,
                     engine::CallablePtr errorLuaFunc);
    void SendAndroidData(std::string url);
    void SendHttpPost_Raw_Lua(std::string url, std::string data, engine::CallablePtr callback, engine::CallablePtr errorLuaFunc);
    void SendHttpPost_Raw_CSharp(std::string url, std::string data, TextCallback sharpFunc, ErrorAction errorAction);
    // `data` is "key;value;key2;value2...": posted as one JSON object of string members.
    void SendHttpPost_Json_Lua(std::string url, const std::string& data, engine::CallablePtr callback,
                               engine::CallablePtr errorLuaFunc);
    void SendHttpPost_Json_CSharp(std::string url, const std::string& data, TextCallback sharpFunc, ErrorAction errorAction);
    void SendHttpPost_Raw_Lua_New(std::string url, std::string APPId, std::string data, engine::CallablePtr callback,
                                  engine::CallablePtr errorLuaFunc);

    // The routines themselves (start them on this manager).
    engine::Routine HttpGet_Co(std::string url, engine::CallablePtr callback, TextCallback sharpFunc, ErrorAction errorAction,
                               engine::CallablePtr errorLuaFunc);
    engine::Routine HttpSetAndroidData(std::string url);
    engine::Routine HttpPost_Co(std::string url, std::string data, engine::CallablePtr callback, TextCallback sharpFunc,
                                ErrorAction errorAction, engine::CallablePtr errorLuaFunc);
    engine::Routine HttpPost_Co_New(std::string url, std::string APPId, std::string data, engine::CallablePtr callback,
                                    TextCallback sharpFunc, ErrorAction errorAction, engine::CallablePtr errorLuaFunc);

    // MD5 (lowercase hex) of uuid + "\n" + data + "\n" + the request-signing key.
    static std::string SignStringCreator(const std::string& uuid, const std::string& data);
    // A random UUID version 4: 32 lowercase hex digits grouped 8-4-4-4-12.
    static std::string NewNonce();
    // The JSON object text of "key;value;..." fields.
    static std::string JsonOfFields(const std::string& data);

    AcceptAllCertificatesSignedWithASpecificPublicKey certificateHandler;

    // The native callback parameters take script functions too (a text callback and a
    // no-argument error one).
    static void Describe(auto& d) {
        using M = NetworkManager;
        using Fn = engine::CallablePtr;
        d.Class("GameLogic.NetworkManager", "The game-server clients and the HTTP requests of the scripts");
        d.StaticReadOnly("Instance", "the one network manager (made on first use)", [] { return M::Instance(); });
        d.Method("AddSocket", "a new client for an address, owned until Reset",
                 [](M& m, const std::string& ip, int port) { return m.AddSocket(ip, port); });
        d.ReadOnly("socketCount", "number of clients owned", [](const M& m) { return static_cast<int>(m.socketList.size()); });
        d.Method("GetSocket", "the client at a 0-based index of the list; nil outside it",
                 [](M& m, int index) -> std::shared_ptr<SocketClient> {
                     if (index < 0 || static_cast<size_t>(index) >= m.socketList.size()) return nullptr;
                     return m.socketList[static_cast<size_t>(index)];
                 });
        d.Method("OnInit", "calls the scripts' SocketManager.Start", &M::OnInit);
        d.Method("Unload", "calls the scripts' SocketManager.Unload", &M::Unload);
        d.Method("Reset", "closes every client without telling the scripts and empties the list", &M::Reset);
        d.Method("SendGetHttp", "a GET request; the text goes to callback and sharpFunc, a failure to the error functions",
                 [](M& m, const std::string& url, Fn callback, Fn sharpFunc, Fn errorAction, Fn errorLuaFunc) {
                     m.SendGetHttp(url, callback, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction), errorLuaFunc);
                 });
        d.Method("SendAndroidData", "posts the device data to a URL", [](M& m, const std::string& url) { m.SendAndroidData(url); });
        d.Method("SendHttpPost_Raw_Lua", "posts a raw body; the answer goes to a script callback",
                 [](M& m, const std::string& url, const std::string& data, Fn callback, Fn errorLuaFunc) {
                     m.SendHttpPost_Raw_Lua(url, data, callback, errorLuaFunc);
                 });
        d.Method("SendHttpPost_Raw_CSharp", "posts a raw body; the answer goes to a text callback",
                 [](M& m, const std::string& url, const std::string& data, Fn sharpFunc, Fn errorAction) {
                     m.SendHttpPost_Raw_CSharp(url, data, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction));
                 });
        d.Method("SendHttpPost_Json_Lua", "posts \"key;value;...\" fields as JSON; the answer goes to a script callback",
                 [](M& m, const std::string& url, const std::string& data, Fn callback, Fn errorLuaFunc) {
                     m.SendHttpPost_Json_Lua(url, data, callback, errorLuaFunc);
                 });
        d.Method("SendHttpPost_Json_CSharp", "posts \"key;value;...\" fields as JSON; the answer goes to a text callback",
                 [](M& m, const std::string& url, const std::string& data, Fn sharpFunc, Fn errorAction) {
                     m.SendHttpPost_Json_CSharp(url, data, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction));
                 });
        d.Method("SendHttpPost_Raw_Lua_New", "posts a raw body signed for an application id",
                 [](M& m, const std::string& url, const std::string& appId, const std::string& data, Fn callback,
                    Fn errorLuaFunc) { m.SendHttpPost_Raw_Lua_New(url, appId, data, callback, errorLuaFunc); });
        d.Method("HttpGet_Co", "starts a GET request routine on the manager",
                 [](M& m, const std::string& url, Fn callback, Fn sharpFunc, Fn errorAction, Fn errorLuaFunc) {
                     m.StartCoroutine(
                         m.HttpGet_Co(url, callback, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction), errorLuaFunc));
                 });
        d.Method("HttpPost_Co", "starts a POST request routine on the manager",
                 [](M& m, const std::string& url, const std::string& data, Fn callback, Fn sharpFunc, Fn errorAction,
                    Fn errorLuaFunc) {
                     m.StartCoroutine(m.HttpPost_Co(url, data, callback, TextCallbackOf(sharpFunc), ErrorActionOf(errorAction),
                                                    errorLuaFunc));
                 });
        d.Method("HttpPost_Co_New", "starts a signed POST request routine for an application id",
                 [](M& m, const std::string& url, const std::string& appId, const std::string& data, Fn callback,
                    Fn sharpFunc, Fn errorAction, Fn errorLuaFunc) {
                     m.StartCoroutine(m.HttpPost_Co_New(url, appId, data, callback, TextCallbackOf(sharpFunc),
                                                        ErrorActionOf(errorAction), errorLuaFunc));
                 });
        d.StaticFunction("SignStringCreator", "MD5 signature of a nonce and a body with the request-signing key",
                         &M::SignStringCreator);
    }

protected:
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // A script function as the text callback or the no-argument error action; null for null.
    static TextCallback TextCallbackOf(const engine::CallablePtr& fn) {
        if (!fn) return nullptr;
        return [fn](const std::string& text) {
            if (fn->IsValid()) fn->Call({engine::Value(text)});
        };
    }
    static ErrorAction ErrorActionOf(const engine::CallablePtr& fn) {
        if (!fn) return nullptr;
        return [fn] {
            if (fn->IsValid()) fn->Call({});
        };
    }

    int64_t closedMessagesSent_ = 0;      // by clients Reset has let go
    int64_t closedMessagesReceived_ = 0;
};

}  // namespace GameLogic
