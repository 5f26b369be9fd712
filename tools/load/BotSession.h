#pragma once
// One simulated player of a load run: its own small Lua state holding the networking surface
// only (ByteBuffer, SocketClient, NetworkStateType, the header fields of AppConst, the Bot
// table and waiting routines), the bot script run in it, and the one socket client it opens.
// The framework's by-name calls ("SocketManager.OnConnect", ...) reach this bot's state, and
// what the bot sends, receives and suffers is added to the run's totals.
// The frame header's user id and token are process-wide values (AppConst); each bot keeps its
// own and puts them in place whenever its script or its client runs (an IdentityScope), so
// bots never send with each other's identity.
// Main thread only; the socket's own work runs on the shared network thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "network/SocketClient.h"
#include "platform/engine/Value.h"
#include "platform/lua/State.h"
#include "tools/load/LoadSummary.h"

namespace marlin_tools {

struct BotIdentity {
    int index = 0;    // 0-based within this process
    int worker = 0;   // the worker this process is (--worker)
    int clients = 0;  // bots per worker
    std::string ip;
    int port = 0;
    // worker * clients + index: unique across every worker of a sharded run.
    int Number() const { return worker * clients + index; }
};

class BotSession {
public:
    using Clock = std::chrono::steady_clock;
    using PrintLine = std::function<void(const BotSession& bot, const std::string& line)>;

    // `unansweredSeconds`: a request still waiting this long for its reply when the run stops
    // counts as unanswered (younger ones are on their way).
    BotSession(BotIdentity identity, LoadTotals& totals, Clock::time_point runStart, double unansweredSeconds);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // Opens the state and runs the bot script once (its top level usually connects). False when
    // the state cannot be made or the script failed (counted as a script error).
    bool Start(const std::string& code, const std::string& chunkName, PrintLine print);
    // One frame: the client's step (a state change or the queued messages) and the routines due.
    void Step(Clock::time_point now);
    // The end of the run: unanswered requests counted, the connection closed without telling
    // the script, the state closed.
    void Stop();

    // The bot whose script or client is running now (inside an IdentityScope), else null.
    static BotSession* Current();
    // A by-name call of the framework while this bot runs: counted, then passed to the script.
    void OnScriptCall(const std::string& name, const engine::ValueArray& args);

    const BotIdentity& identity() const { return identity_; }
    bool IsConnected() const { return client_ && client_->IsConnected(); }
    // A script error, a dropped connection, or a connect that failed and is not made up for;
    // at the end of the run also any bot without a live connection its script did not close.
    bool Failed(bool atEnd) const;

    // ---- Used by the bot's bindings ----
    lua::State& state() { return state_; }
    // The bot's one connection, made on first call (to --server unless given).
    std::shared_ptr<SocketClient> AddSocket(const std::string& ip, int port);
    void NoteSent() { ++totals_.sent; }
    void NoteReceived() { ++totals_.received; }
    void NoteError(const std::string& kind) { totals_.AddError(kind); }
    void NoteRequest(int32_t replyId);
    void NoteReply(int32_t replyId);
    void NoteHeartBeatSent();
    void NoteClosedByScript() { closedByScript_ = true; }
    double SecondsSinceRunStart() const;
    void AddRoutineWake(double wakeSeconds);

private:
    class IdentityScope;
    void StepRoutines(double now);
    void NoteScriptError();
    void NoteHeartBeatReply();

    BotIdentity identity_;
    LoadTotals& totals_;
    Clock::time_point runStart_;
    double unansweredSeconds_;
    lua::State state_;
    std::shared_ptr<SocketClient> client_;
    int32_t userId_ = 0;
    int32_t token_ = 0;
    // Send times of requests waiting for their reply, by reply id (one callback per id).
    std::map<int32_t, Clock::time_point> pendingReplies_;
    std::deque<Clock::time_point> pendingHeartBeats_;
    // The earliest wake of the bot's waiting routines, seconds since the run began; < 0: none.
    double nextWake_ = -1;
    bool dropped_ = false;
    bool connectFailed_ = false;
    bool closedByScript_ = false;
    bool scriptFailed_ = false;
    bool stopping_ = false;
};

}  // namespace marlin_tools
