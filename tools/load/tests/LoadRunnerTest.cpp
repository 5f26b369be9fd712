// The load runner against the sample game server on 127.0.0.1: real sockets on the shared
// network thread, bots in their own states, runs of about a second of real time.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <fstream>
#include <set>
#include <sstream>

#include "app/AppConst.h"
#include "network/TEA.h"
#include "tools/gameserver/GameServer.h"
#include "tools/load/LoadRunner.h"

namespace marlin_tools {
namespace {

// Both ends need the same key: the fixture sets it for the bots' clients, and each test hands it
// to its server.
const GameLogic::TEA::Key KEY = {0x0BADF00D, -77, 0x12345678, 9};

// Logs in as Bot.name with user id 5000 + Bot.number, then echoes every 0.1 s.
constexpr const char* LOGIN_AND_ECHO = R"lua(
SocketManager = {}
function SocketManager.OnConnect(c)
  AppConst.UserId = 5000 + Bot.number
  AppConst.Token = 7
  c:RegistNetMessage(2001, function(b) b:ReadString() end)
  local body = ByteBuffer.New()
  body:WriteString(Bot.name)
  c:SendMessageWithCallBack(1100, 1101, body, function(reply)
    reply:ReadString()
    coroutine.start(function()
      while c:IsConnected() do
        local echo = ByteBuffer.New()
        echo:WriteString("x")
        c:SendMessageWithCallBack(1300, 1301, echo, function(r) r:ReadString() end)
        c:SendHeartBeat()
        coroutine.wait(0.1)
      end
    end)
  end)
end
function SocketManager.ReceiveClientHeartBeat(c, b) end
AppConst.ConnectTimeout = 2
local c = Bot.AddSocket()
c:SetIpAddress(Bot.ip, Bot.port)
c:TryConnect()
)lua";

// The key and AppConst are process-wide, so they are set before and put back after each test;
// otherwise one test's values would reach the next.
class LoadRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameLogic::TEA::SetKey(KEY);
        GameLogic::AppConst::ResetToStartValues();
    }
    void TearDown() override {
        GameLogic::TEA::ClearKey();
        GameLogic::AppConst::ResetToStartValues();
    }

    // A run lasts the 0.2 s ramp plus the duration. The 30 s limit is only a backstop, so that a
    // run that hangs ends and fails its checks instead of blocking the suite.
    static LoadPlan Plan(int port, int clients, const std::string& script, double duration = 1.0) {
        LoadPlan plan;
        plan.ip = "127.0.0.1";
        plan.port = port;
        plan.clients = clients;
        plan.script = script;
        plan.scriptName = "test_bot.lua";
        plan.rampSeconds = 0.2;
        plan.durationSeconds = duration;
        plan.timeoutSeconds = 30;
        return plan;
    }

    // Binding to port 0 lets the system choose a free port. The acceptor closes on return, so
    // nothing listens there, which is what the case without a server needs.
    static int FreePort() {
        asio::io_context context;
        asio::ip::tcp::acceptor acceptor(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        return acceptor.local_endpoint().port();
    }
};

// Six bots of worker 0 have the numbers 0 to 5 and so the user ids 5000 to 5005. The test checks
// the counts and timings in the summary first, then what the server saw in the message headers.
TEST_F(LoadRunnerTest, BotsLogInUnderTheirOwnIdentityAndTimeTheirRoundTrips) {
    GameServer server(KEY);
    const int clients = 6;
    const LoadSummary summary = LoadRunner(Plan(server.port(), clients, LOGIN_AND_ECHO)).Run();

    EXPECT_EQ(summary.started, clients);
    EXPECT_EQ(summary.connected, clients);
    EXPECT_EQ(summary.peakConnected, clients);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_TRUE(summary.totals.errors.empty()) << summary.Json();
    // A login and several echoes each; every reply was timed.
    // The load held after the ramp has its own round trips.
    EXPECT_GE(summary.totals.replies.Count(), static_cast<uint64_t>(clients * 3));
    // The script beats about every 0.1 s, so roughly ten fit into the second after the ramp.
    // Asking for only two per bot leaves room for a slow machine.
    EXPECT_GE(summary.totals.heartbeats.Count(), static_cast<uint64_t>(clients * 2));
    EXPECT_GT(summary.totals.replies.Max(), 0.0);
    EXPECT_GT(summary.totals.rampReplies.Count(), 0u) << "the first bots logged in during the ramp";
    // Not an equality: a request sent just before the end may still be waiting for its reply when
    // the run stops.
    EXPECT_GE(summary.totals.sent, summary.totals.RequestRoundTrips() + summary.totals.HeartbeatRoundTrips());
    // Replies, heartbeat replies and the pushed notice of every login.
    EXPECT_GE(summary.totals.received, summary.totals.RequestRoundTrips() + summary.totals.HeartbeatRoundTrips() +
                                           static_cast<uint64_t>(clients));

    // Each bot sent with its own header fields, never another's.
    std::set<int32_t> loginUsers;
    // The server outlives the runner, so its record of messages can still be read here.
    for (const auto& m : server.received()) {
        if (m.msgId == GameServer::LOGIN_REQUEST) loginUsers.insert(m.userId);
        if (m.msgId == GameServer::ECHO_REQUEST) {
            EXPECT_GE(m.userId, 5000);
            EXPECT_LT(m.userId, 5000 + clients);
            EXPECT_EQ(m.token, 7);
        }
    }
    // The set keeps distinct ids only, so two bots logging in under one id would make it smaller
    // than the number of clients.
    EXPECT_EQ(loginUsers.size(), static_cast<size_t>(clients));
    // The process's own figures were taken.
    EXPECT_GT(summary.rssEndBytes, 0);
    EXPECT_GT(summary.cpuSeconds, 0.0);
}

// Runs two bots per case against a fresh server, or none, and checks that the expected kind was
// counted and whether it fails the bots.
TEST_F(LoadRunnerTest, EachFailureIsCountedByItsKindAndFailsTheBot) {
    struct Case {
        const char* name;
        bool serverUp;
        std::string script;
        const char* kind;
    };
    // The 0.3 s connect timeout fits well inside the run: the second bot starts at 0.2 s and gives
    // up by about 0.5 s, while the run goes on to 1 s. The text ends with a newline so that a case
    // can append its own lines.
    const std::string connectTail =
        "AppConst.ConnectTimeout = 0.3\nlocal c = Bot.AddSocket()\nc:SetIpAddress(Bot.ip, Bot.port)\nc:TryConnect()\n";
    const std::string connectOnly = "SocketManager = {}\n" + connectTail;
    const std::string refusedRequest =
        "SocketManager = {}\nfunction SocketManager.OnConnect(c)\n"
        "  c:SendMessageWithCallBack(1200, 1201, ByteBuffer.New(), function() end)\nend\n" + connectTail;
    const Case cases[] = {
        {"no server listening", false, connectOnly, "connect_failed"},
        {"an error at the top of the script", true, "error('deliberate')", "script_error"},
        {"an error inside a routine", true, connectOnly + "coroutine.start(function() coroutine.wait(0.1) error('late') end)",
         "script_error"},
        {"a wait outside a routine", true, connectOnly + "coroutine.wait(1)", "script_error"},
        {"an error reply", true, refusedRequest, "error_reply"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GameServer> server;
        // Used as it is only by the case without a server; the others replace it with their
        // server's port.
        int port = FreePort();
        if (c.serverUp) {
            server = std::make_unique<GameServer>(KEY);
            port = server->port();
        }
        const LoadSummary summary = LoadRunner(Plan(port, 2, c.script, 0.8)).Run();
        // On a map, count tells whether the kind is present (0 or 1), not how often it happened.
        EXPECT_EQ(summary.totals.errors.count(c.kind), 1u) << c.name << "\n" << summary.Json();
        // An error reply is still an answer on a live connection, so it is counted without failing
        // the bot. The other kinds fail both bots.
        if (std::string(c.kind) != "error_reply") EXPECT_EQ(summary.failed, 2) << c.name;
        else EXPECT_EQ(summary.failed, 0) << c.name;
    }
}

// The drop is made from the progress callback, which the run loop calls between frames on this
// same thread. The 0.1 s interval gives it many chances within the run.
TEST_F(LoadRunnerTest, AConnectionTheServerDropsFailsItsBot) {
    GameServer server(KEY);
    auto plan = Plan(server.port(), 3, LOGIN_AND_ECHO, 1.5);
    bool dropped = false;
    plan.progressSeconds = 0.1;
    plan.progress = [&](const LoadSummary& soFar) {
        // Waits for three live connections and for replies timed after the ramp, so all three bots
        // are started and at work when the server cuts them off. The flag makes it happen once.
        if (!dropped && soFar.connected == 3 && soFar.totals.replies.Count() >= 3) {
            server.CloseConnections();
            dropped = true;
        }
    };
    const LoadSummary summary = LoadRunner(std::move(plan)).Run();
    // Stops the test here if the drop never came; the lookup below would throw for a missing kind.
    ASSERT_TRUE(dropped);
    EXPECT_EQ(summary.totals.errors.at("disconnected"), 3u) << summary.Json();
    EXPECT_EQ(summary.failed, 3);
    EXPECT_EQ(summary.connected, 0);
}

TEST_F(LoadRunnerTest, AConnectionTheScriptClosesIsNoFailure) {
    GameServer server(KEY);
    const std::string script = R"lua(
SocketManager = {}
function SocketManager.OnConnect(c)
  coroutine.start(function() coroutine.wait(0.6) c:Disconnect() end)
end
local c = Bot.AddSocket()
c:SetIpAddress(Bot.ip, Bot.port)
c:TryConnect()
)lua";
    const LoadSummary summary = LoadRunner(Plan(server.port(), 2, script, 1.0)).Run();
    EXPECT_EQ(summary.peakConnected, 2);
    EXPECT_EQ(summary.connected, 0);
    // Without a live connection at the end a bot normally fails; one closed by its own script does
    // not.
    EXPECT_EQ(summary.failed, 0) << summary.Json();
    EXPECT_TRUE(summary.totals.errors.empty()) << summary.Json();
}

TEST_F(LoadRunnerTest, AnUnregisteredHandlerNoLongerCountsOrRuns) {
    GameServer server(KEY);
    // The pushed notice after the login finds its handler gone: only the login reply arrives.
    const std::string script = R"lua(
SocketManager = {}
pushes = 0
local function onPush(b) pushes = pushes + 1 end
function SocketManager.OnConnect(c)
  c:RegistNetMessage(2001, onPush)
  c:UnregistNetMessage(2001, onPush)
  c:SendMessageWithCallBack(1100, 1101, ByteBuffer.New(), function(r) end)
end
local c = Bot.AddSocket()
c:SetIpAddress(Bot.ip, Bot.port)
c:TryConnect()
)lua";
    const LoadSummary summary = LoadRunner(Plan(server.port(), 1, script, 0.8)).Run();
    EXPECT_EQ(summary.failed, 0) << summary.Json();
    // Adds the ramp's and the held load's round trips, so it does not matter on which side of the
    // ramp the reply came.
    EXPECT_EQ(summary.totals.RequestRoundTrips(), 1u);
    // The script sends no heartbeats, so the login reply is all there is to count; a push still
    // reaching the handler would make it 2.
    EXPECT_EQ(summary.totals.received, 1u) << summary.Json();
}

TEST_F(LoadRunnerTest, RequestsLeftWithoutAReplyAreUnansweredOnceOldEnough) {
    // The server takes the connection and never answers: the login waits for good, the echo
    // sent just before the end is still on its way.
    GameServer server(KEY, 0, GameServer::Behaviour::Silent);
    const std::string script = R"lua(
SocketManager = {}
function SocketManager.OnConnect(c)
  c:SendMessageWithCallBack(1100, 1101, ByteBuffer.New(), function() end)
  coroutine.start(function()
    coroutine.wait(0.75)
    c:SendMessageWithCallBack(1300, 1301, ByteBuffer.New(), function() end)
  end)
end
local c = Bot.AddSocket()
c:SetIpAddress(Bot.ip, Bot.port)
c:TryConnect()
)lua";
    // At the stop, 0.8 s into the run, the login has waited close to 0.8 s, over the 0.4 s limit,
    // and is counted. The echo sent at about 0.75 s has waited some 0.05 s and is not. Two bots
    // with one old request each give 2.
    auto plan = Plan(server.port(), 2, script, 0.8);
    // Without a ramp both bots start in the first frame, so their requests are about equally old
    // at the end.
    plan.rampSeconds = 0;
    plan.unansweredSeconds = 0.4;
    const LoadSummary summary = LoadRunner(std::move(plan)).Run();
    EXPECT_EQ(summary.totals.errors.at("unanswered"), 2u) << summary.Json();
    EXPECT_EQ(summary.totals.RequestRoundTrips(), 0u);
    // Unanswered requests are errors in the totals but do not fail a bot whose connection is still
    // up.
    EXPECT_EQ(summary.failed, 0);
}

TEST_F(LoadRunnerTest, TheSampleBotRunsAgainstTheSampleServer) {
    GameServer server(KEY);
    std::ifstream in(std::string(MARLIN_SOURCE_DIR) + "/samples/bots/login_bot.lua");
    // Without this check a missing file would give an empty script, and the test would fail later
    // for a less clear reason.
    ASSERT_TRUE(in);
    std::stringstream script;
    script << in.rdbuf();
    const LoadSummary summary = LoadRunner(Plan(server.port(), 4, script.str(), 1.5)).Run();
    EXPECT_EQ(summary.connected, 4);
    EXPECT_EQ(summary.failed, 0) << summary.Json();
    // The login and the first echo of each bot.
    EXPECT_GE(summary.totals.RequestRoundTrips(), 8u);
}

// The plan would take 30.2 s, so only the 0.5 s limit can end it this early. The bound of 5 s is
// loose on purpose: it tells the two apart even on a busy machine.
TEST_F(LoadRunnerTest, ARunPastItsTimeLimitStopsAsTimedOut) {
    GameServer server(KEY);
    auto plan = Plan(server.port(), 1, LOGIN_AND_ECHO, 30);
    plan.timeoutSeconds = 0.5;
    const LoadSummary summary = LoadRunner(std::move(plan)).Run();
    EXPECT_TRUE(summary.timedOut);
    EXPECT_LT(summary.seconds, 5.0);
}

}  // namespace
}  // namespace marlin_tools
