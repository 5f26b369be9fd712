// Lua binding of SocketClient (global), whole to the scripts, and of NetworkStateType.
// Handlers and callbacks given by scripts report a script error to their dispatcher as a failure.
#include <optional>

#include "network/NetworkBindingsLua.h"
#include "network/SocketClient.h"
#include "platform/lua/Binder.h"
#include "platform/lua/FunctionRef.h"

namespace GameLogic {

// The quoted names are the contract with the scripts: a C++ member can be renamed as long as its
// string stays, while a changed string breaks the Lua code that uses it. Each property is given a
// getter alone, so scripts change the address through SetIpAddress.
void RegisterSocketClientBindings(lua::State& state) {
    using Buffer = std::shared_ptr<ByteBuffer>;
    using Function = std::shared_ptr<lua::FunctionRef>;
    // The property m_isConnected and the method IsConnected are separate sources: the first
    // returns the stored flag through isConnectedReported, the second calls the client's own
    // check. One must not be swapped for the other.
    lua::Binder(state)
        .AddEnum<NetworkStateType>("NetworkStateType", {{"Connected", NetworkStateType::Connected},
                                                        {"ConnectFail", NetworkStateType::ConnectFail},
                                                        {"Reconnected", NetworkStateType::Reconnected},
                                                        {"ReconnectFail", NetworkStateType::ReconnectFail},
                                                        {"Exception", NetworkStateType::Exception},
                                                        {"Disconnect", NetworkStateType::Disconnect}})
        .BeginClass<SocketClient>("SocketClient")
        .AddConstant("MAX_READ", SocketClient::MAX_READ)
        .AddConstant("INDICATION_RESPONSE", SocketClient::INDICATION_RESPONSE)
        .AddConstant("INDICATION_ERROR_CODE", SocketClient::INDICATION_ERROR_CODE)
        .AddProperty("IpAddress", [](const SocketClient& c) { return c.IpAddress(); })
        .AddProperty("Port", [](const SocketClient& c) { return c.Port(); })
        .AddProperty("m_serialId", [](const SocketClient& c) { return c.serialId(); })
        .AddProperty("m_isConnected", [](const SocketClient& c) { return c.isConnectedReported(); })
        .AddProperty("m_isConnecting", [](const SocketClient& c) { return c.isConnecting(); })
        .AddMethod("SetIpAddress", [](SocketClient& c, const std::string& ip, int port) { c.SetIpAddress(ip, port); })
        .AddMethod("IsConnected", &SocketClient::IsConnected)
        .AddMethod("TryConnect", &SocketClient::TryConnect)
        .AddMethod("TryReconnect", &SocketClient::TryReconnect)
        .AddMethod("Connect", &SocketClient::Connect)
        .AddMethod("Reconnect", &SocketClient::Reconnect)
        .AddMethod("OnConnectFail", &SocketClient::OnConnectFail)
        .AddMethod("OnReconnectFail", &SocketClient::OnReconnectFail)
        .AddMethod("AddStateInfo", [](SocketClient& c, NetworkStateType type, std::optional<std::string> msg) {
            // The lambda owns its copy of the optional text, so it can be moved on into
            // AddStateInfo, which also takes it by value.
            c.AddStateInfo(type, std::move(msg));
        })
        .AddMethod("Close", &SocketClient::Close)
        .AddMethod("Disconnect", &SocketClient::Disconnect)
        .AddMethod("SendMessage", [](SocketClient& c, int msgId, Buffer msg) { c.SendMessage(msgId, msg); })
        .AddMethod("SendMessageWithCallBack", [](SocketClient& c, int msgId, int receiveMsgId, Buffer msg, Function callback) {
            // ScriptMessageHandler turns the Lua function into the handler type the client
            // expects. The function is tied to receiveMsgId, the id of the reply, and not to
            // msgId, the id being sent.
            c.SendMessageWithCallBack(msgId, receiveMsgId, msg, ScriptMessageHandler(std::move(callback)));
        })
        .AddMethod("SendHeartBeat", &SocketClient::SendHeartBeat)
        .AddMethod("RegistNetMessage", [](SocketClient& c, int msgId, Function handler) {
            c.RegistNetMessage(msgId, ScriptMessageHandler(std::move(handler)));
        })
        .AddMethod("UnregistNetMessage", [](SocketClient& c, int msgId, Function handler) {
            // The Lua function is wrapped a second time here, so removal depends on this handler
            // being recognised as equal to the one RegistNetMessage made from the same function.
            // Keep the two wrappings alike.
            c.UnregistNetMessage(msgId, ScriptMessageHandler(std::move(handler)));
        })
        .AddStaticFunction("GetIPAddressType", [](const std::string& ip) {
            // IpFamily is not registered as an enum, so scripts receive and compare text. A name
            // with one IPv4 and two IPv6 addresses gives "IPv4".
            return SocketClient::GetIPAddressType(ip) == SocketClient::IpFamily::IPv6 ? std::string("IPv6")
                                                                                      : std::string("IPv4");
        })
        .EndClass();
}

}  // namespace GameLogic
