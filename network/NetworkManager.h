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

protected:
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    int64_t closedMessagesSent_ = 0;      // by clients Reset has let go
    int64_t closedMessagesReceived_ = 0;
};

}  // namespace GameLogic
