/*
 * Runs one game-server connection from the main thread: connecting, sending, handing messages to
 * handlers and noticing a lost link. Connect attempts run as a routine on the network manager, and
 * their outcome is queued in handOver_ until Update picks it up, one state change per frame and
 * ahead of any messages. Close invalidates the hand-over, and the routine and the delivery loop
 * compare its generation to drop work that belongs to an earlier connection. Close also empties
 * the handler tables, so handlers have to be registered anew for each connection.
 */
#include "network/SocketClient.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/Util.h"
#include "network/NetworkManager.h"
#include "network/NetworkThread.h"
#include "network/SocketConnection.h"
#include "network/SocketHandOver.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"

using GameCore::BaseLogger;
using GameLogic::ByteBuffer;
using GameLogic::NetMsg;
using GameLogic::SimpleDispatcher;

namespace {
constexpr const char* DUPLICATE_HANDLER_LOG = "重复！！！！！！！！！！！！！！！！！！！！！！！！！！！！！！：";
constexpr const char* TEST_DISCONNECT_LOG = "~~~~~~~~~~~~~测试掉线~~~~~~~~~~~~~~~";
constexpr const char* SCRIPT_MODULE = "SocketManager";
}  // namespace

const GameLogic::TEA SocketClient::crypto{};

SocketClient::SocketClient(std::string ipAddress, int port)
    : ipAddress_(std::move(ipAddress)),
      port_(port),
      network_(GameLogic::NetworkThread::Shared()),
      handOver_(std::make_shared<GameLogic::SocketHandOver>()) {}

SocketClient::~SocketClient() {
    if (client) client->Close();
}

void SocketClient::SetIpAddress(std::string ip, int port) {
    // The address of a live connection is never changed. With a new address the serial numbers
    // start over as well.
    if (IsConnected()) return;
    ipAddress_ = std::move(ip);
    port_ = port;
    m_serialId = 1;
    m_indicationSid = 0;
}

bool SocketClient::IsConnected() const { return client && client->IsConnected(); }

size_t SocketClient::PendingStateCount() const { return handOver_->StateCount(); }

size_t SocketClient::PendingMessageCount() const { return handOver_->MessageCount(); }

// ---- Connecting ------------------------------------------------------------------------------

void SocketClient::TryConnect() { StartSupervisor(false); }

void SocketClient::TryReconnect() { StartSupervisor(true); }

void SocketClient::StartSupervisor(bool reconnect) {
    if (IsConnected()) {
        // Already connected: no new attempt is made, but the state is queued again so that the
        // script still gets its answer from a later Update.
        AddStateInfo(reconnect ? NetworkStateType::Reconnected : NetworkStateType::Connected, std::nullopt);
        return;
    }
    if (m_isConnecting) return;
    auto manager = netMgr.lock();
    if (!manager) {
        BaseLogger::LogError("[SocketClient] no network manager to supervise the connect to " + ipAddress_);
        return;
    }
    std::shared_ptr<engine::Coroutine>& recorded = reconnect ? reconnect_co : checkConnect_co;
    // m_isConnecting goes up only after the routine's end-of-frame wait, so a second call in the
    // same frame gets past the test above. Stopping the recorded routine keeps the two from both
    // connecting.
    if (recorded) manager->StopCoroutine(recorded);
    // The routine gets a weak pointer, so a pending attempt does not keep a released client alive.
    recorded = manager->StartCoroutine(Supervise(weak_from_this(), reconnect));
}

// Makes one attempt and judges it after the timeout. The client is locked afresh after each wait
// and the routine ends quietly if it has gone; no strong pointer is held across a wait.
engine::Routine SocketClient::Supervise(std::weak_ptr<SocketClient> weak, bool reconnect) {
    co_await engine::EndOfFrame{};
    uint64_t attempt = 0;
    if (auto self = weak.lock()) {
        if (!reconnect)
            BaseLogger::LogWarning("Start Connecting  IP: " + self->ipAddress_ + "     Port: " + std::to_string(self->port_));
        self->BeginConnect(reconnect);
        // Has to follow BeginConnect, whose Close clears this flag. The generation below is read
        // after it for the same reason: Close invalidates the one before.
        self->m_isConnecting = true;
        attempt = self->handOver_->generation();
    } else {
        co_return;
    }
    co_await engine::WaitForSeconds{GameLogic::AppConst::ConnectTimeout};
    auto self = weak.lock();
    if (!self) co_return;
    // A connection torn down since (lost and told as a disconnect, or replaced by a newer
    // connect) is not this supervisor's to report as failed, nor its connecting flag to clear.
    if (self->handOver_->generation() != attempt) {
        (reconnect ? self->reconnect_co : self->checkConnect_co).reset();
        co_return;
    }
    // Reached only if the attempt is still the current one. Success is not reported here, only a
    // connection that is missing when the time is up.
    if (!self->IsConnected())
        self->AddStateInfo(reconnect ? NetworkStateType::ReconnectFail : NetworkStateType::ConnectFail, std::nullopt);
    // Lowered after the full timeout even when the link came up earlier; until then
    // StartSupervisor starts no further attempt unless Close has cleared the flag.
    self->m_isConnecting = false;
    (reconnect ? self->reconnect_co : self->checkConnect_co).reset();
}

void SocketClient::Connect() { BeginConnect(false); }

void SocketClient::Reconnect() { BeginConnect(true); }

// Replaces whatever connection exists. Handlers and waiting callbacks registered before this call
// are lost in Close, and failures are queued as a state instead of being thrown to the caller.
void SocketClient::BeginConnect(bool reconnect) {
    Close();
    const NetworkStateType failure = reconnect ? NetworkStateType::ReconnectFail : NetworkStateType::ConnectFail;
    if (!GameLogic::TEA::HasKey()) {
        // Without the deployment's key nothing the server sends could be read.
        BaseLogger::LogError("[SocketClient] the socket key (deployment setting \"socketKey\") is not set; not connecting");
        AddStateInfo(failure, std::nullopt);
        return;
    }
    try {
        // The generation is read after Close, so the new connection is tied to the current one and
        // not to the one just invalidated.
        client = std::make_shared<GameLogic::SocketConnection>(network_->context(), handOver_, handOver_->generation());
        client->Start({ipAddress_, port_, reconnect, !reconnect});
    } catch (const std::exception& e) {
        // If Start throws, the half-made connection must not stay behind in client, where the
        // other methods would find it.
        client.reset();
        if (reconnect) {
            BaseLogger::LogError(e.what());
            AddStateInfo(failure, std::nullopt);
        } else {
            AddStateInfo(failure, std::nullopt);
            BaseLogger::LogWarning(e.what());
        }
    }
}

void SocketClient::OnConnectFail() { AddStateInfo(NetworkStateType::ConnectFail, std::nullopt); }

void SocketClient::OnReconnectFail() { AddStateInfo(NetworkStateType::ReconnectFail, std::nullopt); }

// Queues the change instead of calling the script at once, so callers such as a send do not run
// script code in the middle of their own work. It is tagged with the current generation.
void SocketClient::AddStateInfo(NetworkStateType type, std::optional<std::string> msg) {
    handOver_->PushState(handOver_->generation(), type, std::move(msg));
}

// Resolves synchronously on a context of its own, so the calling thread blocks until the lookup
// ends. A failed lookup counts as IPv4.
SocketClient::IpFamily SocketClient::GetIPAddressType(const std::string& ip) {
    try {
        asio::io_context context;
        asio::ip::tcp::resolver resolver(context);
        const auto results = resolver.resolve(ip, "");
        for (const auto& entry : results)
            GameLogic::Util::Log({engine::Value(std::string("Network IPAddresssFamily： ") +
                                                (entry.endpoint().address().is_v6() ? "IPv6" : "IPv4") + "  IP:  " +
                                                entry.endpoint().address().to_string())});
        return GameLogic::SocketConnection::PrefersIPv6(results) ? IpFamily::IPv6 : IpFamily::IPv4;
    } catch (const std::exception& e) {
        BaseLogger::LogWarning(std::string("Network GetIPAddressType Exception: ") + e.what());
        return IpFamily::IPv4;
    }
}

// ---- Tear-down -------------------------------------------------------------------------------

void SocketClient::Close() {
    if (auto found = dispatchers.find(INDICATION_ERROR_CODE); found != dispatchers.end() && indicationErrorAction)
        found->second->RemoveHandler(indicationErrorAction);
    // With this flag down, LossCheck does not report a deliberate close as a lost connection.
    m_isConnected = false;
    m_isConnecting = false;
    handOver_->Invalidate();
    dispatchers.clear();
    callbacks.clear();
    if (client) {
        client->Close();
        client.reset();
    }
}

void SocketClient::Disconnect() {
    // The tear-down comes before the script call, so OnDisconnect finds a closed client and a
    // connect begun from there is not undone afterwards.
    Close();
    CallScript("OnDisconnect");
}

// ---- The per-frame step ----------------------------------------------------------------------

void SocketClient::Update() {
    WriteDeferredLogs();
    // A frame that handles a state change delivers no messages, so OnConnect runs before the first
    // messages of its connection.
    if (auto info = handOver_->PopState()) {
        HandleState(*info);
        return;
    }
    DeliverMessages();
    testConnect = engine::Input::GetKeyDown(engine::KeyCode::F1);
    if (testConnect) BaseLogger::Log(TEST_DISCONNECT_LOG);
    LossCheck();
}

void SocketClient::WriteDeferredLogs() {
    for (auto& line : handOver_->TakeLogs()) GameLogic::Util::Log({engine::Value(std::move(line))});
}

void SocketClient::HandleState(const NetworkStateInfo& info) {
    switch (info.type) {
        case NetworkStateType::Connected:
        case NetworkStateType::Reconnected: {
            m_isConnected = true;
            if (!indicationErrorAction) {
                std::weak_ptr<SocketClient> weak = weak_from_this();
                // The client stores this callable, so capturing a strong pointer would make the
                // two keep each other alive.
                indicationErrorAction = engine::MakeCallable([weak](const engine::ValueArray& args) {
                    if (auto self = weak.lock())
                        self->CallScript("ReceiveErrorInfo", args.empty() ? nullptr : args[0].AsRef().As<ByteBuffer>());
                    return engine::Value();
                });
            }
            // Once per connection, however often the connect is reported again.
            auto found = dispatchers.find(INDICATION_ERROR_CODE);
            // Close empties the table but keeps the callable: a new connection registers it again,
            // while a repeated Connected state finds it already present and adds no second call.
            if (found == dispatchers.end() || !found->second->HasHandler(indicationErrorAction))
                RegistNetMessage(INDICATION_ERROR_CODE, indicationErrorAction);
            CallScript(info.type == NetworkStateType::Connected ? "OnConnect" : "OnReconnect");
            break;
        }
        case NetworkStateType::ConnectFail: CallScript("OnConnectFail"); break;
        case NetworkStateType::ReconnectFail: CallScript("OnReconnectFail"); break;
        case NetworkStateType::Exception:
        // Both end the same way, and the text carried in info is not passed to the script.
        case NetworkStateType::Disconnect: Disconnect(); break;
    }
}

void SocketClient::DeliverMessages() {
    // Taken out of the queue first, so that no lock is held while handlers run (a handler may
    // Close, which empties the queue, or send).
    const uint64_t generation = handOver_->generation();
    for (const NetMsg& msg : handOver_->TakeMessages()) {
        if (handOver_->generation() != generation) break;  // closed by a handler: the rest is stale
        ++messagesReceived_;
        DispatchMessage(msg);
    }
}

// Tries four cases in order: heartbeat reply, error result, one-shot callback, persistent
// handlers. The first that fits ends the search, and a message that fits none is dropped without a
// log line.
void SocketClient::DispatchMessage(const NetMsg& msg) {
    if (msg.msgId == NetMsg::HEARTBEAT_REPLY) {
        CallScript("ReceiveClientHeartBeat", msg.msg);
        return;
    }
    // A result of 0 marks an error. The script hears of it through ReceiveErrorInfo, and the
    // callback waiting for this id is removed without being called.
    if (msg.result == 0) {
        m_serialId += 1;
        CallScript("ReceiveErrorInfo", msg.msg);
        callbacks.erase(msg.msgId);
        return;
    }
    auto persistent = dispatchers.find(msg.msgId);
    auto oneShot = callbacks.find(msg.msgId);
    // The one-shot callback wins: the persistent handlers do not see this message, and no response
    // is sent for it.
    if (persistent != dispatchers.end() && oneShot != callbacks.end())
        BaseLogger::LogError(std::string(DUPLICATE_HANDLER_LOG) + std::to_string(msg.msgId));
    if (oneShot != callbacks.end()) {
        // Copied and erased before the call, so the callback can send a new request that waits for
        // the same id. The copy keeps the dispatcher alive while it runs.
        auto dispatcher = oneShot->second;
        callbacks.erase(oneShot);
        m_serialId += 1;
        if (!dispatcher->Process(msg.msg)) BaseLogger::LogErrorFormat("Failed to process message. msgId : {0}", msg.msgId);
        return;
    }
    if (persistent != dispatchers.end()) {
        // A handler may Close and so empty the table; this copy keeps the running dispatcher from
        // being destroyed under it.
        auto dispatcher = persistent->second;
        if (!dispatcher->Process(msg.msg)) BaseLogger::LogErrorFormat("Failed to process message. msgId : {0}", msg.msgId);
        // Answers with the sid of the message itself, not with m_serialId, even if a handler
        // failed. If a handler closed the connection, the call does nothing.
        m_SendMessage(INDICATION_RESPONSE, nullptr, msg.sid);
    }
}

void SocketClient::LossCheck() {
    // During an attempt a missing link is expected, so only the test key counts. m_isConnected
    // must also be set, meaning the script was told of the connection, and Disconnect clears it,
    // so one loss is reported once.
    const bool lost = m_isConnecting ? testConnect : (testConnect || !IsConnected());
    if (lost && m_isConnected) Disconnect();
}

void SocketClient::CallScript(const char* function, const std::shared_ptr<ByteBuffer>& buffer) {
    // shared_from_this needs a living shared_ptr owner, so this must not be reached from the
    // constructor or destructor. Without a buffer the script gets the client as its only argument.
    engine::ValueArray args{engine::Value::FromObject(shared_from_this())};
    if (buffer) args.push_back(engine::Value::FromObject(buffer));
    GameLogic::Util::CallMethod(SCRIPT_MODULE, function, args);
}

// ---- Sending ---------------------------------------------------------------------------------

void SocketClient::SendMessage(int32_t msgId, const std::shared_ptr<ByteBuffer>& msg) {
    // Plain sends advance the serial first, whereas requests with a callback use it as it stands
    // and advance it on the reply. Starting from 1, SendMessage goes out with 2, while a request
    // goes out with 1 and its reply moves the serial to 2.
    m_serialId += 1;
    m_SendMessage(msgId, msg, m_serialId);
}

void SocketClient::SendMessageWithCallBack(int32_t msgId, int32_t receiveMsgId, const std::shared_ptr<ByteBuffer>& message,
                                           engine::CallablePtr callback) {
    if (!IsConnected()) {
        BaseLogger::LogError("Try to send message with invalid connection.");
        // The next Update that takes this state runs Disconnect, so the script learns of the loss
        // through OnDisconnect.
        AddStateInfo(NetworkStateType::Disconnect, std::string("bytesRead < 1"));
        return;
    }
    // While a callback already waits for this reply id, it stays in place and the new one is not
    // stored; the message itself is still sent.
    if (!callbacks.count(receiveMsgId)) {
        auto dispatcher = std::make_shared<SimpleDispatcher>();
        dispatcher->AddHandler(std::move(callback));
        callbacks.emplace(receiveMsgId, std::move(dispatcher));
    }
    m_SendMessage(msgId, message, m_serialId);
}

// Carries only the user id, the token and the heartbeat id. No serial number is sent or used up.
void SocketClient::SendHeartBeat() {
    ByteBuffer payload;
    payload.WriteIntToByte(GameLogic::AppConst::UserId);
    payload.WriteIntToByte(GameLogic::AppConst::Token);
    payload.WriteIntToByte(HEARTBEAT);
    WriteMessage(payload.ToBytes());
}

// Puts user id, token, message id and serial number, in that order, ahead of the body.
void SocketClient::m_SendMessage(int32_t msgId, const std::shared_ptr<ByteBuffer>& body, int32_t sn) {
    if (!IsConnected()) return;
    ByteBuffer payload;
    payload.WriteIntToByte(GameLogic::AppConst::UserId);
    payload.WriteIntToByte(GameLogic::AppConst::Token);
    payload.WriteIntToByte(msgId);
    payload.WriteIntToByte(sn);
    if (body) {
        const auto bytes = body->ToBytes();
        payload.WriteRaw(bytes.data(), bytes.size());
        // The caller's buffer is used up by sending, even if the message then proves too long.
        // Without a connection the method returns earlier and leaves it open.
        body->Close();
    }
    auto bytes = payload.ToBytes();
    payload.Close();
    if (bytes.size() > MAX_PAYLOAD) {
        // The 16-bit frame length would wrap and the server would lose the stream's framing.
        BaseLogger::LogError("[SocketClient] message " + std::to_string(msgId) + " of " + std::to_string(bytes.size()) +
                             " bytes exceeds the frame limit of 65535; not sent");
        return;
    }
    WriteMessage(bytes);
}

void SocketClient::WriteMessage(const std::vector<uint8_t>& bytes) {
    auto frame = crypto.Encode(bytes);
    if (IsConnected()) {
        client->Write(std::move(frame));
        // Counts frames handed to the connection, not frames the server has confirmed.
        ++messagesSent_;
    } else {
        BaseLogger::Log("client.connected----->>false");
    }
}

// ---- Handlers --------------------------------------------------------------------------------

void SocketClient::RegistNetMessage(int32_t msgId, SimpleDispatcher::Handler handler) {
    // Indexing creates an empty entry for a new id, which the next line fills.
    auto& dispatcher = dispatchers[msgId];
    if (!dispatcher) dispatcher = std::make_shared<SimpleDispatcher>();
    dispatcher->AddHandler(std::move(handler));
}

void SocketClient::UnregistNetMessage(int32_t msgId, const SimpleDispatcher::Handler& handler) {
    // The dispatcher stays in the table even when its last handler goes, so messages with this id
    // are still answered with INDICATION_RESPONSE.
    if (auto found = dispatchers.find(msgId); found != dispatchers.end()) found->second->RemoveHandler(handler);
}
