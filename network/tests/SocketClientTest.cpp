// The socket client against real servers on 127.0.0.1: the sample game server, and raw
// listening sockets for the connect faults.
#include "network/SocketClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "network/NetworkManager.h"
#include "network/tests/NetworkTestFixture.h"
#include "tools/gameserver/GameServer.h"

namespace {

using GameLogic::ByteBuffer;
using GameLogic::TEA;
using marlin_tools::GameServer;
using network_testing::NetworkTest;
using network_testing::TEST_KEY;
using Bytes = std::vector<uint8_t>;

// Wraps a typed function as the callable the client takes, so the tests can read a message body
// directly. A call without arguments reaches fn as nullptr; otherwise the first argument is
// unwrapped to its ByteBuffer.
engine::CallablePtr Handler(std::function<void(const std::shared_ptr<ByteBuffer>&)> fn) {
    return engine::MakeCallable([fn](const engine::ValueArray& args) {
        fn(args.empty() ? nullptr : args[0].AsRef().As<ByteBuffer>());
        return engine::Value();
    });
}

// Writes the text with WriteString, so the other side has to take it back with ReadString.
std::shared_ptr<ByteBuffer> StringBuffer(const std::string& text) {
    auto buffer = std::make_shared<ByteBuffer>();
    buffer->WriteString(text);
    return buffer;
}

// Builds one complete encrypted frame as the server would send it. Passing a key other than the
// default gives a frame that the client cannot decrypt, which the table below uses for its
// wrong-key case.
Bytes ServerBytes(int32_t msgId, int32_t sid, int32_t result, const std::string& body, const TEA::Key& key = TEST_KEY) {
    return GameServer::ServerFrame(GameServer::ReplyPayload(msgId, sid, result, body), key);
}

// Copies the parts into one array in the order given, so several frames can go to SendRaw in one
// call.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A socket listening on 127.0.0.1 whose accept queue is full, so further connects never complete.
class NeverAcceptingPort {
public:
    // Binds to port 0, so the kernel picks a free port. The constructor checks none of its socket
    // calls; a test that uses this port relies on the loopback interface being there.
    NeverAcceptingPort() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 0);
        // getsockname writes the chosen port back into addr. The fillers connect with that same
        // addr, so this has to come before the loop.
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Fill the queue (a backlog of 0 still admits one or two).
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, because a connect that finds the queue already full would otherwise
            // hold up the constructor. The result of connect is ignored: a filler is useful
            // whether it got into the queue or is still waiting.
            int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(filler);
        }
    }
    // The fillers have to stay open as long as the port is meant to hang, so they are closed here
    // and not after the loop. Once the listener is closed too, a connect to this port no longer
    // meets a full queue.
    ~NeverAcceptingPort() {
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

class SocketClientTest : public NetworkTest {};

// ---- Bytes from the server: one table of cases --------------------------------------------

struct ReceiveCase {
    const char* name;
    // A function and not a plain array, so the bytes are built when the case is sent.
    std::function<Bytes()> bytes;
    size_t pieceSize;                      // written in pieces of this many bytes (0: one write)
    // Compared in order and in full. Its size is also the number of calls the test waits for
    // before it compares.
    std::vector<std::string> expectedCalls;  // "SocketManager.*" calls and "push" for the handler
    const char* expectedLog;               // a line that must appear (nullptr: none)
    bool staysConnected;
};

// Each case gets its own server and client, sends its raw bytes, and checks three things: the
// calls made, an optional log line and whether the connection survived.
TEST_F(SocketClientTest, BytesFromTheServerTable) {
    // The rows separate two kinds of bad input. A length that cannot be right ends the connection,
    // since the start of the next frame is then unknown: 7F FF FF FF, read high byte first, is
    // 2147483647. A frame with a plausible length but the wrong key is skipped, and the heartbeat
    // behind it still arrives. The two error rows show that result 0 is reported as an error, and
    // that id 10400 is reported as one even with result 1.
    const std::vector<ReceiveCase> cases = {
        {"two frames split at every byte", [] { return Join({ServerBytes(2001, 5, 1, "p"), ServerBytes(1001, 0, 0, "")}); }, 1,
         {"push", "SocketManager.ReceiveClientHeartBeat"}, nullptr, true},
        {"many frames in one write",
         [] {
             Bytes all;
             // Sixty-four frames in a single write, so one read on the client's side may hold many
             // frames and has to be split without losing any.
             for (int i = 0; i < 64; ++i) all = Join({all, ServerBytes(1001, 0, 0, "")});
             return all;
         },
         0, std::vector<std::string>(64, "SocketManager.ReceiveClientHeartBeat"), nullptr, true},
        {"zero-length frame", [] { return Bytes{0, 0, 0, 0, 0, 0, 0}; }, 0, {"SocketManager.OnDisconnect"},
         "Network Read Exception: ", false},
        {"oversized length", [] { return Bytes{0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}; }, 0, {"SocketManager.OnDisconnect"},
         "Network Read Exception: frame length 2147483647 out of range", false},
        {"wrong key: dropped, the stream goes on",
         [] { return Join({ServerBytes(2001, 5, 1, "garbage garbage", {9, 9, 9, 9}), ServerBytes(1001, 0, 0, "")}); }, 0,
         {"SocketManager.ReceiveClientHeartBeat"}, nullptr, true},
        {"error reply", [] { return ServerBytes(1201, 3, 0, "no"); }, 0, {"SocketManager.ReceiveErrorInfo"}, nullptr, true},
        {"indication error", [] { return ServerBytes(10400, 4, 1, "bad"); }, 0, {"SocketManager.ReceiveErrorInfo"}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
        auto client = NewClient(server.port());
        ASSERT_TRUE(ConnectAndWait(client));
        // Drops the OnConnect recorded while connecting, so the comparison sees just the calls
        // caused by this case's bytes.
        calls.clear();
        std::vector<std::string> seen;
        // The handler writes into the same list as the script calls, which lets the comparison
        // check the order between a push and a heartbeat.
        client->RegistNetMessage(2001, Handler([&](const std::shared_ptr<ByteBuffer>&) { calls.push_back({"push", {}}); }));
        ASSERT_TRUE(server.WaitForConnections(1));
        server.SendRaw(c.bytes(), c.pieceSize);
        const size_t want = c.expectedCalls.size();
        // An EXPECT and not an ASSERT: if too few calls arrive, the test goes on to the comparison
        // below, which shows which ones are missing.
        EXPECT_TRUE(Pump([&] { return calls.size() >= want; })) << "calls so far: " << calls.size();
        for (int i = 0; i < 5; ++i) Frame(0);  // nothing more arrives
        EXPECT_EQ(CallNames(), c.expectedCalls);
        if (c.expectedLog) {
            EXPECT_TRUE(Logged(c.expectedLog)) << c.expectedLog;
        }
        EXPECT_EQ(client->IsConnected(), c.staysConnected);
        // Empties the manager before the next case, so this case's client is not stepped along
        // with the next one and cannot add to its calls.
        GameLogic::NetworkManager::Instance()->Reset();
    }
}

// A connection that ends inside a frame has to be told as one disconnect, and the part of the
// frame that did arrive must not be delivered.
TEST_F(SocketClientTest, AServerThatClosesMidFrameIsADisconnect) {
    GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    ASSERT_TRUE(server.WaitForConnections(1));
    const Bytes frame = ServerBytes(2001, 1, 1, "half of this frame");
    // The text alone has 18 bytes, so ten bytes stop somewhere inside the frame.
    server.SendRaw(Bytes(frame.begin(), frame.begin() + 10));
    server.CloseConnections();
    ASSERT_TRUE(Pump([&] { return Called("SocketManager.OnDisconnect"); }));
    EXPECT_EQ(CallCount("SocketManager.OnDisconnect"), 1u);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(client->isConnectedReported());
}

TEST_F(SocketClientTest, AServerThatAcceptsAndNeverAnswersLeavesTheConnectionQuiet) {
    GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    client->SendHeartBeat();
    ASSERT_TRUE(server.WaitForReceived([](const auto& r) { return !r.empty(); }));
    // Five seconds on the engine's clock also run past the 3 s connect limit. The supervisor of a
    // connect that succeeded must therefore stay silent when its time is up, or OnConnectFail
    // would appear in the list below.
    Advance(5);
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnConnect"});
    EXPECT_TRUE(client->IsConnected());
}

// ---- Connect faults under the engine's clock ------------------------------------------------

TEST_F(SocketClientTest, ConnectFaultsAreReportedOnceAtTheTimeLimit) {
    struct Case {
        const char* name;
        std::function<int()> port;
    };
    // Lives outside the loop, so the queue stays full during the whole second case.
    NeverAcceptingPort neverAccepting;
    // Finds a port that refuses connects: the kernel assigns one, its number is read back, and the
    // socket is closed without ever having listened.
    const int refused = [] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return static_cast<int>(ntohs(addr.sin_port));
    }();
    // Both faults are expected to look the same to the scripts. The refused connect fails almost
    // at once on the network, yet it too is reported only when the limit has run out.
    for (const Case& c : {Case{"connection refused", [&] { return refused; }},
                          Case{"a port that never accepts", [&] { return neverAccepting.port(); }}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        auto client = NewClient(c.port());
        client->TryConnect();
        Frame();
        EXPECT_TRUE(client->isConnecting());
        client->TryConnect();  // a second request while one runs changes nothing
        // Still below the 3 s limit, so neither fault may have been told yet, not even the
        // refusal.
        Advance(2.5);
        EXPECT_FALSE(Called("SocketManager.OnConnectFail")) << "not before the limit";
        // Brings the total to 3.5 s, past the limit. The extra frame after it gives the queued
        // failure a chance to be handled.
        Advance(1.0);
        Frame();
        // One entry although TryConnect was called twice: the second call started no attempt with
        // a report of its own.
        EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnConnectFail"});
        EXPECT_FALSE(client->isConnecting());
        EXPECT_TRUE(Logged("Start Connecting  IP: 127.0.0.1     Port: " + std::to_string(c.port())));
        GameLogic::NetworkManager::Instance()->Reset();
    }
}

TEST_F(SocketClientTest, ReconnectFailureIsReportedAsReconnectFail) {
    GameServer server(TEST_KEY);
    const int port = server.port();
    auto client = NewClient(port);
    ASSERT_TRUE(ConnectAndWait(client));
    client->TryReconnect();  // connected: reported as reconnected at once
    ASSERT_TRUE(Pump([&] { return Called("SocketManager.OnReconnect"); }));
    // Needed before the next line, because SetIpAddress changes nothing on a connected client.
    client->Close();
    // The temporary lives until the end of this statement, so its sockets are closed again before
    // TryReconnect runs. The attempt then meets a port on which nobody listens.
    client->SetIpAddress("127.0.0.1", NeverAcceptingPort().port());
    client->TryReconnect();
    // Past the 3 s limit, which holds for a reconnect as well. The count below asks for
    // OnReconnectFail, the reconnect's own call, and not for OnConnectFail.
    Advance(3.5);
    Frame();
    EXPECT_EQ(CallCount("SocketManager.OnReconnectFail"), 1u);
}

TEST_F(SocketClientTest, WithoutTheDeploymentKeyNothingConnects) {
    GameServer server(TEST_KEY);
    TEA::ClearKey();
    auto client = NewClient(server.port());
    // Without a key the failure is there after a single frame, with no wait for the time limit,
    // and the server has accepted nobody: the key is checked before a connection is made.
    client->Connect();
    Frame();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnConnectFail"});
    EXPECT_TRUE(Logged("the socket key (deployment setting \"socketKey\") is not set"));
    EXPECT_EQ(server.acceptedCount(), 0u);
}

// ---- Tear-down while work is in flight --------------------------------------------------------

TEST_F(SocketClientTest, CloseWhileAReadAndWritesAreInFlightEndsQuietly) {
    GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    // The client may see its connection before the server has taken it: wait for both ends.
    ASSERT_TRUE(server.WaitForConnections(1));
    calls.clear();
    // Closes the client from inside the handling of its first heartbeat, while two more heartbeats
    // and many writes may be outstanding. Close therefore has to work when called from within the
    // client's own per-frame step.
    onCall["SocketManager.ReceiveClientHeartBeat"] = [&](const engine::ValueArray&) { client->Close(); };
    // About 200,000 bytes of bodies are handed over in one go, so that some writes are likely to
    // be unfinished when the client closes.
    for (int i = 0; i < 200; ++i) client->SendMessage(1300, StringBuffer(std::string(1000, 'w')));
    server.SendRaw(Join({ServerBytes(1001, 0, 0, ""), ServerBytes(1001, 0, 0, ""), ServerBytes(1001, 0, 0, "")}));
    ASSERT_TRUE(Pump([&] { return Called("SocketManager.ReceiveClientHeartBeat"); }));
    // No virtual time passes, but the short real sleeps let background reads and writes come to
    // their end. Whatever they wrongly reported after the close would turn up in the checks below.
    for (int i = 0; i < 20; ++i) {
        Frame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.ReceiveClientHeartBeat"})
        << "the other queued heartbeats were dropped with the connection, and nothing else is reported";
    EXPECT_FALSE(client->IsConnected());
    // Both queues have to be empty: a state left behind would be reported in a later frame, and a
    // message left behind would be delivered after the close.
    EXPECT_EQ(client->PendingStateCount(), 0u);
    EXPECT_EQ(client->PendingMessageCount(), 0u);
    // Writes cut off by the client's own Close must not be logged as write errors.
    EXPECT_FALSE(Logged("OnWrite--->>>"));
}

// A connection lost within the connect time limit was told as a disconnect: when the limit
// runs out, the connect's supervisor reports no failure and leaves a running reconnect's
// connecting flag alone.
TEST_F(SocketClientTest, AConnectionLostBeforeTheTimeLimitIsNotAlsoAConnectFailure) {
    NeverAcceptingPort neverAccepting;
    // The first round checks that no failure is reported on top of the disconnect. The second
    // starts a reconnect in between, so the old supervisor wakes up while a newer attempt is
    // running.
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "a reconnect that does not complete" : "no reconnect");
        calls.clear();
        GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
        auto client = NewClient(server.port());
        ASSERT_TRUE(ConnectAndWait(client));  // no virtual time passed: the 3 s limit runs on
        ASSERT_TRUE(server.WaitForConnections(1));
        server.CloseConnections();
        ASSERT_TRUE(Pump([&] { return Called("SocketManager.OnDisconnect"); }));
        Advance(1.5);
        if (reconnect) {
            // Takes effect because the connection is already lost; the reconnect goes to the port
            // that hangs, so it is still running when the first limit ends.
            client->SetIpAddress("127.0.0.1", neverAccepting.port());
            client->TryReconnect();
            Frame();
        }
        // The first connect is now 3.5 s old and over its 3 s limit, while the reconnect is 2 s
        // old.
        Advance(2.0);  // the connect's limit is over, the reconnect's not yet
        Frame();
        EXPECT_FALSE(Called("SocketManager.OnConnectFail"));
        // True in the reconnect round alone. If the old supervisor cleared the flag on waking, it
        // would be false here although the reconnect is still under way.
        EXPECT_EQ(client->isConnecting(), reconnect);
        // Now the reconnect is 4 s old, so its own supervisor has to report the failure and clear
        // the flag.
        Advance(2.0);
        Frame();
        std::vector<std::string> expected = {"SocketManager.OnConnect", "SocketManager.OnDisconnect"};
        if (reconnect) expected.push_back("SocketManager.OnReconnectFail");
        EXPECT_EQ(CallNames(), expected);
        EXPECT_FALSE(client->isConnecting());
        GameLogic::NetworkManager::Instance()->Reset();
    }
}

// Frames of the old connection may still be arriving, or be waiting in the queue, when the new
// connection takes over. None of them may reach the scripts.
TEST_F(SocketClientTest, AReconnectWhileTheOldConnectionStillDrainsDeliversNothingOfIt) {
    GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    // The client may see its connection before the server has taken it: wait for both ends.
    ASSERT_TRUE(server.WaitForConnections(1));
    calls.clear();
    Bytes flood;
    // Five hundred small frames, sent in pieces of 512 bytes, make it likely that the old
    // connection is still being read when Reconnect is called.
    for (int i = 0; i < 500; ++i) flood = Join({flood, ServerBytes(1001, 0, 0, "old")});
    server.SendRaw(flood, 512);
    // The current connection is up, yet Reconnect opens another one: the server counts two
    // connections at the end of the test.
    client->Reconnect();
    ASSERT_TRUE(Pump([&] { return Called("SocketManager.OnReconnect"); }));
    // Gives stragglers of the old connection some real time to show up before the list is
    // compared.
    for (int i = 0; i < 20; ++i) {
        Frame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A single OnReconnect also shows that dropping the old connection is not told as a
    // disconnect.
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnReconnect"});
    EXPECT_TRUE(client->IsConnected());
    ASSERT_TRUE(server.WaitForConnections(2));
}

TEST_F(SocketClientTest, ResetClosesEveryConnectionWithoutTellingTheScripts) {
    GameServer server(TEST_KEY);
    auto manager = GameLogic::NetworkManager::Instance();
    auto first = NewClient(server.port());
    auto second = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(first));
    second->TryConnect();
    // Counts two calls, one for each client, so both connections are up before Reset is tried.
    ASSERT_TRUE(Pump([&] { return CallCount("SocketManager.OnConnect") == 2; }));
    calls.clear();
    manager->Reset();
    // Each frame could handle one queued state change, so several frames are run to catch a
    // disconnect that was queued instead of dropped.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(manager->socketList.empty());
    EXPECT_FALSE(first->IsConnected());
    auto fresh = NewClient(server.port());
    // A client made after the reset is the sole entry, so Reset leaves the manager usable and the
    // closed clients do not come back.
    EXPECT_EQ(manager->socketList, std::vector<std::shared_ptr<SocketClient>>{fresh});
}

// ---- The per-frame step -------------------------------------------------------------------------

TEST_F(SocketClientTest, StateChangesAreHandledNewestFirstOnePerFrameAndHoldBackMessages) {
    GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    // The client may see its connection before the server has taken it: wait for both ends.
    ASSERT_TRUE(server.WaitForConnections(1));
    calls.clear();
    server.SendRaw(ServerBytes(1001, 0, 0, ""));
    // Real time only, no frame: the message waits in the queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The ten-second deadline ends the loop if the message never arrives; the assertion after it
    // then fails instead of the test hanging.
    while (client->PendingMessageCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(client->PendingMessageCount(), 1u);
    // The states are queued by hand, ConnectFail first and ReconnectFail last. The first frame
    // takes ReconnectFail, the second ConnectFail, and the third, with no state left, delivers the
    // heartbeat that had been waiting since before either of them.
    client->AddStateInfo(NetworkStateType::ConnectFail, std::nullopt);
    client->AddStateInfo(NetworkStateType::ReconnectFail, std::nullopt);
    Frame();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnReconnectFail"});
    EXPECT_EQ(client->PendingMessageCount(), 1u) << "a frame with a state change delivers no message";
    Frame();
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"SocketManager.OnReconnectFail", "SocketManager.OnConnectFail"}));
    Frame();
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"SocketManager.OnReconnectFail", "SocketManager.OnConnectFail",
                                                     "SocketManager.ReceiveClientHeartBeat"}));
}

TEST_F(SocketClientTest, ConnectedThenDisconnectInOneFrameAreHandledNewestFirst) {
    // No server is needed: both states are queued by hand and no connect is started, so the port
    // number does not matter.
    auto client = NewClient(1);
    client->AddStateInfo(NetworkStateType::Connected, std::nullopt);
    // Queued last, so it is handled first. If its Close left the older Connected in the queue, the
    // second frame would report OnConnect for a connection that is gone.
    client->AddStateInfo(NetworkStateType::Disconnect, std::string("bytesRead < 1"));
    Frame();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnDisconnect"});
    Frame();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnDisconnect"})
        << "the disconnect's Close dropped the older Connected";
}

TEST_F(SocketClientTest, LoginReplyGoesToItsCallbackAndThePushIsAcknowledged) {
    GameServer server(TEST_KEY);
    auto client = NewClient(server.port());
    client->SetIpAddress("127.0.0.1", server.port());
    // A client fresh from NewClient has serial 0, as the SetIpAddress test further down shows; the
    // SetIpAddress call made before connecting brings it to 1.
    EXPECT_EQ(client->serialId(), 1);
    ASSERT_TRUE(ConnectAndWait(client));
    std::string reply, pushed;
    client->RegistNetMessage(GameServer::PUSH_NOTICE,
                             Handler([&](const std::shared_ptr<ByteBuffer>& b) { pushed = b->ReadString(); }));
    // Sends the login and registers a callback for the reply id. That callback serves one reply:
    // it is there right after the call and gone once the reply has been handled.
    client->SendMessageWithCallBack(GameServer::LOGIN_REQUEST, GameServer::LOGIN_REPLY, StringBuffer("ann"),
                                    Handler([&](const std::shared_ptr<ByteBuffer>& b) { reply = b->ReadString(); }));
    EXPECT_TRUE(client->HasCallback(GameServer::LOGIN_REPLY));
    // Waits for the push alone. The server's reply comes ahead of its push, so the reply has been
    // handled as well by the time the push is seen.
    ASSERT_TRUE(Pump([&] { return !pushed.empty(); }));
    EXPECT_EQ(reply, "welcome ann");
    EXPECT_EQ(pushed, "the server says hello");
    EXPECT_FALSE(client->HasCallback(GameServer::LOGIN_REPLY));
    EXPECT_EQ(client->serialId(), 2) << "sent with 1, incremented when the reply arrived";
    ASSERT_TRUE(server.WaitForReceived([](const auto& r) { return r.size() >= 2; }));
    const auto received = server.received();
    EXPECT_EQ(received[0].msgId, GameServer::LOGIN_REQUEST);
    EXPECT_EQ(received[0].sn, 1);
    EXPECT_EQ(received[0].userId, 77);
    EXPECT_EQ(received[0].token, 88);
    EXPECT_EQ(received[1].msgId, GameServer::ACKNOWLEDGEMENT);
    // The client's own serial is already 2 when the push is handled, so this 1 is copied from the
    // push.
    EXPECT_EQ(received[1].sn, 1) << "the push's sid";
    EXPECT_TRUE(received[1].body.empty());
    client->SendMessage(GameServer::ECHO_REQUEST, nullptr);
    ASSERT_TRUE(server.WaitForReceived([](const auto& r) { return r.size() >= 3; }));
    // The serial goes from 2 to 3 before the message is built. SendMessageWithCallBack above sent
    // the serial as it stood, 1.
    EXPECT_EQ(server.received()[2].sn, 3) << "SendMessage increments first";
    size_t acknowledgements = 0;
    for (const auto& r : server.received()) acknowledgements += r.msgId == GameServer::ACKNOWLEDGEMENT;
    EXPECT_EQ(acknowledgements, 1u) << "the one-shot reply is not acknowledged";
}

TEST_F(SocketClientTest, MessageCountsTakeEveryMessageEachWayAndOutliveReset) {
    GameServer server(TEST_KEY);
    auto manager = GameLogic::NetworkManager::Instance();
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    bool pushed = false, replied = false;
    client->RegistNetMessage(GameServer::PUSH_NOTICE, Handler([&](const std::shared_ptr<ByteBuffer>&) { pushed = true; }));
    client->SendMessageWithCallBack(GameServer::LOGIN_REQUEST, GameServer::LOGIN_REPLY, StringBuffer("ann"),
                                    Handler([&](const std::shared_ptr<ByteBuffer>&) { replied = true; }));
    client->SendHeartBeat();
    // Waits for the three incoming messages together, as the heartbeat's answer may come before or
    // after the others.
    ASSERT_TRUE(Pump([&] { return pushed && replied && Called("SocketManager.ReceiveClientHeartBeat"); }));
    ASSERT_TRUE(server.WaitForReceived([](const auto& r) { return r.size() >= 3; }));
    // Out: the login, the heartbeat and the push's acknowledgement; in: the reply, the push and
    // the heartbeat's answer.
    EXPECT_EQ(client->messagesSent(), 3);
    EXPECT_EQ(client->messagesReceived(), 3);
    // The fourth message out. It counts as soon as it is taken on a live connection: the check
    // comes right after Close, with no frame in between.
    client->SendMessage(GameServer::ECHO_REQUEST, nullptr);
    client->Close();
    client->SendMessage(GameServer::ECHO_REQUEST, nullptr);  // not connected: never written
    EXPECT_EQ(client->messagesSent(), 4);
    manager->Reset();
    auto fresh = NewClient(server.port());
    EXPECT_EQ(fresh->messagesSent(), 0);
    // The manager's totals have to include clients that Reset removed from its list. The fresh
    // client adds 0, so the 4 comes from the closed one.
    EXPECT_EQ(manager->MessagesSent(), 4) << "the closed client's messages stay counted";
    EXPECT_EQ(manager->MessagesReceived(), 3);
}

TEST_F(SocketClientTest, AnErrorReplyRemovesTheCallbackUnseen) {
    GameServer server(TEST_KEY);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    bool callbackRan = false;
    client->SendMessageWithCallBack(GameServer::ERROR_REQUEST, GameServer::ERROR_REPLY, nullptr,
                                    Handler([&](const std::shared_ptr<ByteBuffer>&) { callbackRan = true; }));
    // A second request for the same reply keeps the first callback.
    client->SendMessageWithCallBack(GameServer::ERROR_REQUEST, GameServer::ERROR_REPLY, nullptr,
                                    Handler([&](const std::shared_ptr<ByteBuffer>&) { callbackRan = true; }));
    // Both requests are answered with an error, and each answer is reported, although just one
    // callback was registered and the first answer removed it.
    ASSERT_TRUE(Pump([&] { return CallCount("SocketManager.ReceiveErrorInfo") == 2; }));
    EXPECT_FALSE(callbackRan);
    EXPECT_FALSE(client->HasCallback(GameServer::ERROR_REPLY));
    // The last recorded call shows what the scripts receive: the client itself and a buffer from
    // which ReadString gives the server's error text.
    const auto& args = calls.back().args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].AsRef().As<SocketClient>(), client);
    EXPECT_EQ(args[1].AsRef().As<ByteBuffer>()->ReadString(), "request refused");
}

TEST_F(SocketClientTest, FailingHandlersAreLoggedAndDuplicatesNamed) {
    GameServer server(TEST_KEY, 0, GameServer::Behaviour::Silent);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    // The client may see its connection before the server has taken it: wait for both ends.
    ASSERT_TRUE(server.WaitForConnections(1));
    int secondRan = 0;
    // The body sent below holds just the short text "ab", too little for ReadLong, so this handler
    // throws. The second handler for the same id shows what becomes of the rest of the list.
    client->RegistNetMessage(3001, Handler([](const std::shared_ptr<ByteBuffer>& b) { b->ReadLong(); }));
    client->RegistNetMessage(3001, Handler([&](const std::shared_ptr<ByteBuffer>&) { ++secondRan; }));
    server.SendRaw(ServerBytes(3001, 9, 1, "ab"));
    ASSERT_TRUE(Pump([&] { return Logged("Failed to process message. msgId : 3001"); }));
    EXPECT_TRUE(Logged("Failed to parse network message : ByteBuffer.ReadLong: end of data"));
    EXPECT_EQ(secondRan, 0) << "the rest of the list is skipped";
    ASSERT_TRUE(server.WaitForReceived([](const auto& r) { return !r.empty(); }));
    EXPECT_EQ(server.received()[0].msgId, GameServer::ACKNOWLEDGEMENT) << "acknowledged even though it failed";
    // Now 3001 has a one-shot callback beside its two registered handlers. The log is then
    // expected to contain the Chinese word for "duplicate".
    client->SendMessageWithCallBack(1, 3001, nullptr, Handler([](const std::shared_ptr<ByteBuffer>&) {}));
    server.SendRaw(ServerBytes(3001, 10, 1, ""));
    ASSERT_TRUE(Pump([&] { return Logged("重复"); }));
}

// Three sends without a connection, none of which may throw. Each kind leaves a line in the log,
// and together they give the scripts a single OnDisconnect in the next frame.
TEST_F(SocketClientTest, SendingWhileDisconnectedIsDroppedOrReported) {
    auto client = NewClient(1);
    client->SendMessage(5, nullptr);
    client->SendHeartBeat();
    EXPECT_TRUE(Logged("client.connected----->>false"));
    client->SendMessageWithCallBack(5, 6, nullptr, Handler([](const std::shared_ptr<ByteBuffer>&) {}));
    EXPECT_TRUE(Logged("Try to send message with invalid connection."));
    Frame();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"SocketManager.OnDisconnect"});
}

TEST_F(SocketClientTest, APayloadTooLargeForTheFrameIsRefused) {
    GameServer server(TEST_KEY);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    auto body = std::make_shared<ByteBuffer>();
    // Sixteen bytes of the payload are not body, so a body of 65519 bytes makes a payload of
    // exactly 65535, the largest value that two length bytes can hold. The next body is one byte
    // longer and makes 65536.
    body->WriteBuffer(std::string(65535 - 16, 'x'));
    client->SendMessage(GameServer::ECHO_REQUEST, body);  // exactly at the limit: sent
    auto tooLarge = std::make_shared<ByteBuffer>();
    tooLarge->WriteBuffer(std::string(65535 - 15, 'x'));
    client->SendMessage(GameServer::ECHO_REQUEST, tooLarge);
    // Follows the refused message on purpose. If part of that message had been written, the server
    // could not read this heartbeat as its second message.
    client->SendHeartBeat();
    ASSERT_TRUE(server.WaitForReceived([](const auto& r) { return r.size() >= 2; }));
    const auto received = server.received();
    EXPECT_EQ(received[0].body.size(), 65535u - 16);
    EXPECT_EQ(received[1].msgId, GameServer::HEARTBEAT) << "the stream stayed in step";
    EXPECT_TRUE(Logged("exceeds the frame limit of 65535; not sent"));
}

TEST_F(SocketClientTest, SetIpAddressWhileConnectedChangesNothing) {
    GameServer server(TEST_KEY);
    auto client = NewClient(server.port());
    ASSERT_TRUE(ConnectAndWait(client));
    client->SetIpAddress("10.0.0.1", 1);
    EXPECT_EQ(client->IpAddress(), "127.0.0.1");
    EXPECT_EQ(client->Port(), server.port());
    // Still 0: the ignored call did not touch the serial either, while a SetIpAddress before
    // connecting brings it to 1.
    EXPECT_EQ(client->serialId(), 0);
}

TEST_F(SocketClientTest, AddressFamiliesFollowTheResolvedAddresses) {
    EXPECT_EQ(SocketClient::GetIPAddressType("127.0.0.1"), SocketClient::IpFamily::IPv4);
    EXPECT_EQ(SocketClient::GetIPAddressType("::1"), SocketClient::IpFamily::IPv6);
    // Matched as the client logs it, including the spelling and the full-width colon, so the two
    // texts have to change together.
    EXPECT_TRUE(Logged("Network IPAddresssFamily： IPv6  IP:  ::1"));
}

TEST_F(SocketClientTest, IPv6LiteralsConnect) {
    // Declared outside the try block, so the server outlives it and serves the rest of the test.
    std::unique_ptr<GameServer> server;
    try {
        // The constructor throws if it cannot listen on the IPv6 loopback. That is a property of
        // the machine and not of the client, so the test is skipped and not failed.
        server = std::make_unique<GameServer>(TEST_KEY, 0, GameServer::Behaviour::Answer, "::1");
    } catch (const std::exception&) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    auto client = NewClient(server->port(), "::1");
    ASSERT_TRUE(ConnectAndWait(client));
    client->SendHeartBeat();
    ASSERT_TRUE(Pump([&] { return Called("SocketManager.ReceiveClientHeartBeat"); }));
}

}  // namespace
