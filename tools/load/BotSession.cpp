/*
 * Runs one simulated player: a Lua state with its script and at most one socket client. Start
 * opens the state and runs the script, Step then delivers network work and resumes due routines,
 * and Stop settles the unanswered requests and closes both. Calls from the networking code to the
 * script pass through OnScriptCall, which updates the bot's counts and failure flags before
 * forwarding them. The header identity lives in static AppConst fields shared by the bots, so
 * IdentityScope swaps it in around script and client work.
 */
#include "tools/load/BotSession.h"

#include "app/AppConst.h"
#include "network/NetworkManager.h"
#include "platform/engine/Debug.h"
#include "tools/load/BotBindings.h"

namespace marlin_tools {
namespace {

// The bot of the innermost IdentityScope, or null when none is active.
BotSession* current = nullptr;

constexpr const char* ON_CONNECT = "SocketManager.OnConnect";
constexpr const char* ON_RECONNECT = "SocketManager.OnReconnect";
constexpr const char* ON_CONNECT_FAIL = "SocketManager.OnConnectFail";
constexpr const char* ON_RECONNECT_FAIL = "SocketManager.OnReconnectFail";
constexpr const char* ON_DISCONNECT = "SocketManager.OnDisconnect";
constexpr const char* ON_HEARTBEAT = "SocketManager.ReceiveClientHeartBeat";
constexpr const char* ON_ERROR_INFO = "SocketManager.ReceiveErrorInfo";

}  // namespace

// Puts the bot's header identity in place while its script or client runs, and takes back
// what the script changed when it is done.
class BotSession::IdentityScope {
public:
    explicit IdentityScope(BotSession& bot) : bot_(bot), previous_(current) {
        Install(bot);
        current = &bot;
    }
    // The order matters: the bot's values must be read back before Install overwrites the shared
    // fields with those of the enclosing scope.
    ~IdentityScope() {
        bot_.userId_ = GameLogic::AppConst::UserId;
        bot_.token_ = GameLogic::AppConst::Token;
        current = previous_;
        if (previous_) Install(*previous_);
    }
    IdentityScope(const IdentityScope&) = delete;
    IdentityScope& operator=(const IdentityScope&) = delete;

private:
    static void Install(const BotSession& bot) {
        GameLogic::AppConst::UserId = bot.userId_;
        GameLogic::AppConst::Token = bot.token_;
    }
    BotSession& bot_;
    BotSession* previous_;
};

BotSession::BotSession(BotIdentity identity, LoadTotals& totals, Clock::time_point runStart, double unansweredSeconds)
    : identity_(std::move(identity)), totals_(totals), runStart_(runStart), unansweredSeconds_(unansweredSeconds) {}

BotSession::~BotSession() { Stop(); }

BotSession* BotSession::Current() { return current; }

bool BotSession::Start(const std::string& code, const std::string& chunkName, PrintLine print) {
    // Hooks are set before Open, so errors during opening, binding or the script itself reach the
    // bot's counts.
    state_.SetErrorHook([this](const std::string&, const std::string&) { NoteScriptError(); });
    state_.SetPrintHook([this, print = std::move(print)](const std::string& line) {
        if (print) print(*this, line);
    });
    if (!state_.Open()) {
        NoteScriptError();
        return false;
    }
    IdentityScope scope(*this);
    if (!RegisterBotBindings(state_, *this)) {
        NoteScriptError();
        return false;
    }
    // A failing script was reported through the error hook.
    return state_.DoString(code, "@" + chunkName);
}

void BotSession::Step(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - runStart_).count();
    // A negative nextWake_ means that no routine is waiting.
    const bool routinesDue = nextWake_ >= 0 && seconds >= nextWake_;
    // Most bots have nothing to do in most frames; those are skipped without a lock taken.
    const bool clientWork = client_ && client_->HasPendingWork();
    if (!routinesDue && !clientWork) return;
    IdentityScope scope(*this);
    // The client goes first, so routines resumed in this frame see the replies that have just
    // arrived.
    if (clientWork) client_->Update();
    if (routinesDue) StepRoutines(seconds);
}

void BotSession::StepRoutines(double now) {
    // Cleared before the call, because AddRoutineWake keeps the earlier time. If a routine due at
    // 5 waits until 7, a leftover 5 would win and make every later frame look due.
    nextWake_ = -1;
    const engine::Value next = state_.CallFunction(BOT_RESUME_FUNCTION, {engine::Value(now)});
    if (next.IsNumber() && next.AsDouble() >= 0) AddRoutineWake(next.AsDouble());
}

void BotSession::AddRoutineWake(double wakeSeconds) {
    if (nextWake_ < 0 || wakeSeconds < nextWake_) nextWake_ = wakeSeconds;
}

double BotSession::SecondsSinceRunStart() const {
    return std::chrono::duration<double>(Clock::now() - runStart_).count();
}

// Runs once; the destructor calls it again without effect. stopping_ is set first, so the
// disconnect caused by closing the client is not counted as a drop.
void BotSession::Stop() {
    if (stopping_) return;
    stopping_ = true;
    if (client_) {
        const auto now = Clock::now();
        // Checked before Close, since a disconnect clears pendingReplies_. Only requests whose
        // callback still waits and that are old enough count: with a limit of 5 seconds, one sent
        // 3 seconds ago is left out.
        for (const auto& [replyId, sent] : pendingReplies_)
            if (client_->HasCallback(replyId) && now - sent >= std::chrono::duration<double>(unansweredSeconds_))
                NoteError("unanswered");
        IdentityScope scope(*this);
        // Closing the client can call the script's disconnect function, so the identity is in
        // place and the Lua state is closed only afterwards.
        client_->Close();
    }
    pendingReplies_.clear();
    state_.Close();
    client_.reset();
}

// Script errors and drops count even if the bot is connected again. Otherwise a connected bot, or
// one whose script closed the connection, is fine; one still connecting fails only when atEnd is
// set.
bool BotSession::Failed(bool atEnd) const {
    if (scriptFailed_ || dropped_) return true;
    if (IsConnected() || closedByScript_) return false;
    return atEnd || connectFailed_;
}

std::shared_ptr<SocketClient> BotSession::AddSocket(const std::string& ip, int port) {
    // A bot has one connection: later calls return the first client and ignore their address.
    if (client_) return client_;
    client_ = std::make_shared<SocketClient>(ip, port);
    // The manager's routines supervise the connect; the bot steps the client itself, so it
    // stays out of the manager's list.
    client_->netMgr = GameLogic::NetworkManager::Instance();
    return client_;
}

void BotSession::OnScriptCall(const std::string& name, const engine::ValueArray& args) {
    if (name == ON_CONNECT || name == ON_RECONNECT) {
        connectFailed_ = false;
        closedByScript_ = false;
        // Requests sent on the earlier connection get no reply on this one, so their clocks are
        // dropped rather than matched to later replies.
        pendingReplies_.clear();
        pendingHeartBeats_.clear();
    } else if (name == ON_CONNECT_FAIL || name == ON_RECONNECT_FAIL) {
        connectFailed_ = true;
        NoteError("connect_failed");
    } else if (name == ON_DISCONNECT) {
        if (!stopping_ && !closedByScript_) {
            dropped_ = true;
            NoteError("disconnected");
        }
        pendingReplies_.clear();
        pendingHeartBeats_.clear();
    } else if (name == ON_HEARTBEAT) {
        NoteHeartBeatReply();
    } else if (name == ON_ERROR_INFO) {
        NoteReceived();
        NoteError("error_reply");
    }
    // Forwarded after the bookkeeping, so the script runs with the flags already up to date; a
    // closed state is skipped.
    if (state_.IsOpen()) state_.CallFunction(name, args);
}

void BotSession::NoteRequest(int32_t replyId) { pendingReplies_[replyId] = Clock::now(); }

void BotSession::NoteReply(int32_t replyId) {
    NoteReceived();
    // Each request is timed once. A reply with no pending entry still counts as received but adds
    // no time.
    if (auto found = pendingReplies_.find(replyId); found != pendingReplies_.end()) {
        totals_.RepliesNow().Record(std::chrono::duration<double>(Clock::now() - found->second).count());
        pendingReplies_.erase(found);
    }
}

void BotSession::NoteHeartBeatSent() {
    NoteSent();
    pendingHeartBeats_.push_back(Clock::now());
}

void BotSession::NoteHeartBeatReply() {
    NoteReceived();
    // Replies come back in the order the heartbeats went out.
    if (pendingHeartBeats_.empty()) return;
    totals_.HeartbeatsNow().Record(std::chrono::duration<double>(Clock::now() - pendingHeartBeats_.front()).count());
    pendingHeartBeats_.pop_front();
}

void BotSession::NoteScriptError() {
    scriptFailed_ = true;
    NoteError("script_error");
}

}  // namespace marlin_tools
