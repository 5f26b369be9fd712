#pragma once
// One TCP connection to a game server. Connects and reconnects under the connect time limit
// (supervising routines on the network manager), reads and frames incoming data on the network
// thread, queues whole messages, and on the main thread, once per frame, reports one
// connection-state change or else delivers every queued message: to the scripts' "SocketManager"
// functions, to one-shot reply callbacks or to handlers registered by message id (acknowledged
// with 10046). Outgoing messages get the common header (user id, token, message id, serial
// number) and are enciphered and framed.
// Threads: every public function is main-thread only; the network thread works through the
// connection object and hands results over in the SocketHandOver (state stack and message
// queue, each under its own lock). Nothing here touches the Lua state off the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/ByteBuffer.h"
#include "network/NetMsg.h"
#include "network/NetworkBindingsLua.h"
#include "network/NetworkStateInfo.h"
#include "network/SimpleDispatcher.h"
#include "network/TEA.h"
#include "platform/engine/DescribeTags.h"

namespace engine {
class Coroutine;
class Routine;
}  // namespace engine

namespace GameLogic {
class NetworkManager;
class NetworkThread;
class SocketConnection;
class SocketHandOver;
}  // namespace GameLogic

class SocketClient : public std::enable_shared_from_this<SocketClient> {
public:
    static constexpr int32_t MAX_READ = 8192;
    static constexpr int32_t HEARTBEAT = 1000;
    static constexpr int32_t INDICATION_RESPONSE = 10046;
    static constexpr int32_t INDICATION_ERROR_CODE = 10400;
    // The frame's 16-bit length field bounds every outgoing payload.
    static constexpr size_t MAX_PAYLOAD = 65535;
    enum class IpFamily { IPv4 = 0, IPv6 = 1 };

    SocketClient(std::string ipAddress, int port);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // The owner whose routines supervise connects (set by NetworkManager::AddSocket).
    std::weak_ptr<GameLogic::NetworkManager> netMgr;

    const std::string& IpAddress() const { return ipAddress_; }
    int Port() const { return port_; }
    // Ignored while connected; otherwise stores the address and restarts the serial numbers at 1.
    void SetIpAddress(std::string ip, int port);
    bool IsConnected() const;

    // Supervised connect / reconnect: the outcome is reported within AppConst.ConnectTimeout;
    // a connection closed before then (lost, or replaced by a newer attempt) is not reported
    // again as a failure.
    void TryConnect();
    void TryReconnect();
    // The raw attempts (each starts with Close).
    void Connect();
    void Reconnect();
    void OnConnectFail();
    void OnReconnectFail();
    void AddStateInfo(NetworkStateType type, std::optional<std::string> msg);

    // Drops the connection, the queued messages, pending state changes and every handler; no
    // script is told. Disconnect does the same, then calls "SocketManager.OnDisconnect".
    void Close();
    void Disconnect();

    void SendMessage(int32_t msgId, const std::shared_ptr<GameLogic::ByteBuffer>& msg);
    // Sends with the current serial number; the reply `receiveMsgId` goes to `callback` once.
    void SendMessageWithCallBack(int32_t msgId, int32_t receiveMsgId, const std::shared_ptr<GameLogic::ByteBuffer>& message,
                                 engine::CallablePtr callback);
    void SendHeartBeat();
    void RegistNetMessage(int32_t msgId, GameLogic::SimpleDispatcher::Handler handler);
    void UnregistNetMessage(int32_t msgId, const GameLogic::SimpleDispatcher::Handler& handler);

    // Resolves `ip` (blocking): IPv6 only when every address is IPv6; IPv4 on failure.
    static IpFamily GetIPAddressType(const std::string& ip);

    // The per-frame step (the network manager calls it).
    void Update();

    // State seen by the bindings and tests.
    int32_t serialId() const { return m_serialId; }
    bool isConnectedReported() const { return m_isConnected; }
    bool isConnecting() const { return m_isConnecting; }
    size_t PendingStateCount() const;
    // Whether the next Update has anything to do: a state change, a message or a history line
    // waiting, or a reported connection whose socket is gone (the loss check). Any thread may
    // leave work meanwhile; a loop stepping many clients skips the ones without.
    bool HasPendingWork() const;
    size_t PendingMessageCount() const;
    bool HasCallback(int32_t msgId) const { return callbacks.count(msgId) > 0; }
    bool HasDispatcher(int32_t msgId) const { return dispatchers.count(msgId) > 0; }
    // Messages handed to the connection (heartbeats and acknowledgements included) and messages
    // taken from the queue and dispatched, over the client's whole life (reconnects included).
    int64_t messagesSent() const { return messagesSent_; }
    int64_t messagesReceived() const { return messagesReceived_; }

    // Handlers and callbacks given by scripts report a script error to their dispatcher as a
    // failure (ScriptMessageHandler).
    static void Describe(auto& d) {
        using C = SocketClient;
        using S = NetworkStateType;
        using Buffer = std::shared_ptr<GameLogic::ByteBuffer>;
        using Function = std::shared_ptr<lua::FunctionRef>;
        d.Class("SocketClient", "One game-server connection: framing, cipher, reconnects, message handlers");
        d.NamespaceEnumeration("NetworkStateType", "the connection-state changes a client reports to the scripts",
                               engine::Values<S>{{"Connected", S::Connected},
                                                 {"ConnectFail", S::ConnectFail},
                                                 {"Reconnected", S::Reconnected},
                                                 {"ReconnectFail", S::ReconnectFail},
                                                 {"Exception", S::Exception},
                                                 {"Disconnect", S::Disconnect}});
        d.Constant("MAX_READ", "bytes read from the connection at once", MAX_READ);
        d.Constant("HEARTBEAT", "message id of the heartbeat", HEARTBEAT);
        d.Constant("INDICATION_RESPONSE", "message id of the acknowledgement of a message delivered to a handler", INDICATION_RESPONSE);
        d.Constant("INDICATION_ERROR_CODE", "message id of the server's error-code message",
                   INDICATION_ERROR_CODE);
        d.ReadOnly("IpAddress", "the server's address", [](const C& c) { return c.IpAddress(); });
        d.ReadOnly("Port", "the server's port", [](const C& c) { return c.Port(); });
        d.ReadOnly("m_serialId", "serial number of the last message sent", [](const C& c) { return c.serialId(); });
        d.ReadOnly("m_isConnected", "the connection has been reported as made", [](const C& c) { return c.isConnectedReported(); });
        d.ReadOnly("m_isConnecting", "a connect or reconnect is running", [](const C& c) { return c.isConnecting(); });
        d.Method("SetIpAddress", "sets the server's address and port for the next connect",
                 [](C& c, const std::string& ip, int port) { c.SetIpAddress(ip, port); });
        d.Method("IsConnected", "whether the connection is open", &C::IsConnected);
        d.Method("TryConnect", "connects unless connected or connecting", &C::TryConnect);
        d.Method("TryReconnect", "reconnects unless connected or connecting", &C::TryReconnect);
        d.Method("Connect", "opens the connection", &C::Connect);
        d.Method("Reconnect", "opens the connection again", &C::Reconnect);
        d.Method("OnConnectFail", "reports a failed connect", &C::OnConnectFail);
        d.Method("OnReconnectFail", "reports a failed reconnect", &C::OnReconnectFail);
        d.Method("AddStateInfo", "queues a connection-state change for the next frame",
                 [](C& c, NetworkStateType type, std::optional<std::string> msg) { c.AddStateInfo(type, std::move(msg)); });
        d.Method("Close", "closes the connection without telling the scripts", &C::Close);
        d.Method("Disconnect", "closes the connection and reports Disconnect", &C::Disconnect);
        d.Method("SendMessage", "sends a message body under an id",
                 [](C& c, int msgId, Buffer msg) { c.SendMessage(msgId, msg); });
        d.Method("SendMessageWithCallBack", "sends a message and calls back once with the reply of receiveMsgId",
                 [](C& c, int msgId, int receiveMsgId, Buffer msg, Function callback) {
                     c.SendMessageWithCallBack(msgId, receiveMsgId, msg, GameLogic::ScriptMessageHandler(std::move(callback)));
                 });
        d.Method("SendHeartBeat", "sends a heartbeat", &C::SendHeartBeat);
        d.Method("RegistNetMessage", "adds a handler for every message of an id",
                 [](C& c, int msgId, Function handler) {
                     c.RegistNetMessage(msgId, GameLogic::ScriptMessageHandler(std::move(handler)));
                 });
        d.Method("UnregistNetMessage", "removes a handler added for an id",
                 [](C& c, int msgId, Function handler) {
                     c.UnregistNetMessage(msgId, GameLogic::ScriptMessageHandler(std::move(handler)));
                 });
        d.Method("Update", "delivers the state changes and messages received since the last frame", &C::Update);
        d.StaticFunction("GetIPAddressType", "\"IPv6\" or \"IPv4\" for an address", [](const std::string& ip) {
            return GetIPAddressType(ip) == IpFamily::IPv6 ? std::string("IPv6") : std::string("IPv4");
        });
    }

private:
    static engine::Routine Supervise(std::weak_ptr<SocketClient> weak, bool reconnect);
    void StartSupervisor(bool reconnect);
    void BeginConnect(bool reconnect);
    void HandleState(const NetworkStateInfo& info);
    void DeliverMessages();
    void DispatchMessage(const GameLogic::NetMsg& msg);
    void LossCheck();
    void CallScript(const char* function, const std::shared_ptr<GameLogic::ByteBuffer>& buffer = nullptr);
    void m_SendMessage(int32_t msgId, const std::shared_ptr<GameLogic::ByteBuffer>& body, int32_t sn);
    void WriteMessage(const std::vector<uint8_t>& bytes);
    void WriteDeferredLogs();

    static const GameLogic::TEA crypto;

    std::string ipAddress_;
    int port_;
    std::shared_ptr<GameLogic::NetworkThread> network_;
    std::shared_ptr<GameLogic::SocketHandOver> handOver_;
    std::shared_ptr<GameLogic::SocketConnection> client;
    std::map<int32_t, std::shared_ptr<GameLogic::SimpleDispatcher>> dispatchers;
    std::map<int32_t, std::shared_ptr<GameLogic::SimpleDispatcher>> callbacks;
    GameLogic::SimpleDispatcher::Handler indicationErrorAction;
    int32_t m_serialId = 0;
    int32_t m_indicationSid = 0;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    bool testConnect = false;
    int64_t messagesSent_ = 0;
    int64_t messagesReceived_ = 0;
    std::shared_ptr<engine::Coroutine> checkConnect_co;
    std::shared_ptr<engine::Coroutine> reconnect_co;
};
