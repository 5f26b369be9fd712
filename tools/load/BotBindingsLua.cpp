// The bot's Lua surface (see BotBindings.h): the networking classes with counting versions of
// the sending and handler calls, the header fields of AppConst, the Bot table and the waiting
// routines, whose scheduler is the small Lua prelude below.
#include <optional>
#include <string>

#include "app/AppConst.h"
#include "network/NetworkBindingsLua.h"
#include "network/SocketClient.h"
#include "platform/lua/LuaDescriber.h"
#include "platform/lua/FunctionRef.h"
#include "platform/lua/StateCore.h"
#include "platform/lua/ValueCrossing.h"
#include "tools/load/BotBindings.h"
#include "tools/load/BotSession.h"

namespace marlin_tools {
namespace {

using Buffer = std::shared_ptr<GameLogic::ByteBuffer>;
using Function = std::shared_ptr<lua::FunctionRef>;

// A script handler that tells the bot a message arrived (a reply by its id, else a pushed
// message) before the script runs. Two wrap the same script function compare equal, so
// UnregistNetMessage finds what RegistNetMessage stored.
class CountedHandler : public engine::Callable {
public:
    CountedHandler(BotSession& bot, std::optional<int32_t> replyId, engine::CallablePtr inner)
        : bot_(bot), replyId_(replyId), inner_(std::move(inner)) {}

    engine::Value Call(const engine::ValueArray& args) override {
        if (replyId_) bot_.NoteReply(*replyId_);
        else bot_.NoteReceived();
        return inner_->Call(args);
    }
    bool IsValid() const override { return inner_->IsValid(); }
    bool Equals(const engine::Callable& other) const override {
        if (const auto* same = dynamic_cast<const CountedHandler*>(&other)) return inner_->Equals(*same->inner_);
        return inner_->Equals(other);
    }

private:
    BotSession& bot_;
    std::optional<int32_t> replyId_;
    engine::CallablePtr inner_;
};

engine::CallablePtr Counted(BotSession& bot, std::optional<int32_t> replyId, Function function) {
    auto inner = GameLogic::ScriptMessageHandler(std::move(function));
    if (!inner) return nullptr;
    return std::make_shared<CountedHandler>(bot, replyId, std::move(inner));
}

// The counting versions of the sending, handler and closing calls: they replace the plain
// entries of the same names in a bot's state. They hold the bot, so they are described per bot
// here rather than in SocketClient::Describe, and stay out of the API reference (which lists
// the plain ones).
struct CountingSocketCalls {
    BotSession* b;

    void Describe(auto& d) const {
        BotSession* bot = b;
        d.Class("SocketClient", "one game-server connection, its sends, replies and handlers counted by the bot");
        d.Method("SendMessage", "sends a message body under an id; counted as sent when connected",
                 [bot](SocketClient& c, int msgId, Buffer msg) {
                     if (c.IsConnected()) bot->NoteSent();
                     c.SendMessage(msgId, msg);
                 });
        d.Method("SendMessageWithCallBack", "sends a message and calls back with its reply; the request is timed",
                 [bot](SocketClient& c, int msgId, int replyId, Buffer msg, Function callback) {
                     if (!c.IsConnected()) {
                         bot->NoteError("send_disconnected");
                     } else {
                         bot->NoteSent();
                         // The first request for a reply id keeps its callback, so it keeps the clock too.
                         if (!c.HasCallback(replyId)) bot->NoteRequest(replyId);
                     }
                     c.SendMessageWithCallBack(msgId, replyId, msg, Counted(*bot, replyId, std::move(callback)));
                 });
        d.Method("SendHeartBeat", "sends a heartbeat; counted when connected", [bot](SocketClient& c) {
            if (c.IsConnected()) bot->NoteHeartBeatSent();
            c.SendHeartBeat();
        });
        d.Method("RegistNetMessage", "adds a handler for an id; its messages are counted as received",
                 [bot](SocketClient& c, int msgId, Function handler) {
                     c.RegistNetMessage(msgId, Counted(*bot, std::nullopt, std::move(handler)));
                 });
        d.Method("UnregistNetMessage", "removes a handler added for an id", [bot](SocketClient& c, int msgId, Function handler) {
            c.UnregistNetMessage(msgId, Counted(*bot, std::nullopt, std::move(handler)));
        });
        d.Method("Close", "closes the connection; noted as closed by the script", [bot](SocketClient& c) {
            bot->NoteClosedByScript();
            c.Close();
        });
        d.Method("Disconnect", "closes the connection and reports Disconnect; noted as closed by the script",
                 [bot](SocketClient& c) {
                     bot->NoteClosedByScript();
                     c.Disconnect();
                 });
    }
};

// The header fields of AppConst as a bot's state sees them: the bot's own identity and the
// run's connect time limit, under the game's class name.
struct BotHeaderFields {
    static void Describe(auto& d) {
        using GameLogic::AppConst;
        d.Class("AppConst", "the frame header's identity and the connect time limit");
        d.StaticField("UserId", "the bot's user id in the frame header", &AppConst::UserId);
        d.StaticField("Token", "the bot's token in the frame header", &AppConst::Token);
        d.StaticField("ConnectTimeout", "the connect time limit of the whole run", &AppConst::ConnectTimeout);
    }
};

// Binds a description into a bot's state only: the bot's surface is not part of the game's API
// reference, and the bot's AppConst must not stand for the game's there.
template <class T, class Description>
void BindForBot(lua::State& state, const Description& description) {
    lua::Binder binder(state);
    lua::LuaDescriber<T> describer(binder);
    description.Describe(describer);
    describer.Finish();
}

BotSession& BotOf(lua_State* L) { return *static_cast<BotSession*>(lua_touserdata(L, lua_upvalueindex(1))); }

int AddSocket(lua_State* L) {
    BotSession& bot = BotOf(L);
    std::string ip = bot.identity().ip;
    int port = bot.identity().port;
    if (!lua_isnoneornil(L, 1)) ip = luaL_checkstring(L, 1);
    if (!lua_isnoneornil(L, 2)) port = static_cast<int>(luaL_checkinteger(L, 2));
    lua::StateCore* core = lua::StateCore::From(L);
    if (!core) return 0;
    lua::ValueCrossing::Push(L, *core, engine::Value::FromObject(bot.AddSocket(ip, port)));
    return 1;
}

int Time(lua_State* L) {
    lua_pushnumber(L, BotOf(L).SecondsSinceRunStart());
    return 1;
}

int WakeAt(lua_State* L) {
    BotOf(L).AddRoutineWake(luaL_checknumber(L, 1));
    return 0;
}

int ReportRoutineError(lua_State* L) {
    if (lua::StateCore* core = lua::StateCore::From(L)) core->ReportError(luaL_checkstring(L, 1), "");
    return 0;
}

void SetFunction(lua_State* L, BotSession& bot, const char* name, lua_CFunction fn) {
    lua_pushlightuserdata(L, &bot);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, -2, name);
}

void BindBotTable(lua::State& state, BotSession& bot) {
    lua_State* L = state.L();
    const BotIdentity& who = bot.identity();
    lua_newtable(L);
    lua_pushinteger(L, who.index);
    lua_setfield(L, -2, "index");
    lua_pushinteger(L, who.worker);
    lua_setfield(L, -2, "worker");
    lua_pushinteger(L, who.clients);
    lua_setfield(L, -2, "clients");
    lua_pushinteger(L, who.Number());
    lua_setfield(L, -2, "number");
    lua_pushstring(L, ("bot-" + std::to_string(who.Number())).c_str());
    lua_setfield(L, -2, "name");
    lua_pushstring(L, who.ip.c_str());
    lua_setfield(L, -2, "ip");
    lua_pushinteger(L, who.port);
    lua_setfield(L, -2, "port");
    SetFunction(L, bot, "AddSocket", &AddSocket);
    SetFunction(L, bot, "Time", &Time);
    SetFunction(L, bot, "WakeAt", &WakeAt);
    SetFunction(L, bot, "ReportRoutineError", &ReportRoutineError);
    lua_setglobal(L, "Bot");
}

// Waiting routines on the bot's own clock: each routine is a coroutine with the time it wakes;
// the bot resumes the due ones at its frame. An error ends that routine only, reported with
// its traceback as every script error is.
constexpr const char* ROUTINES_PRELUDE = R"lua(
local create, resume, yield, status, running = coroutine.create, coroutine.resume, coroutine.yield, coroutine.status, coroutine.running
local traceback, clock, wakeAt, report = debug.traceback, Bot.Time, Bot.WakeAt, Bot.ReportRoutineError
Bot.WakeAt, Bot.ReportRoutineError = nil, nil
local wakes = {}

local function run(co, ...)
  local ok, wake = resume(co, ...)
  if not ok then
    wakes[co] = nil
    report(traceback(co, tostring(wake)))
    return
  end
  if status(co) == "dead" or wakes[co] == false then
    wakes[co] = nil
    return
  end
  wake = tonumber(wake) or clock()
  wakes[co] = wake
  wakeAt(wake)
end

function coroutine.start(f, ...)
  local co = create(f)
  wakes[co] = 0
  run(co, ...)
  return co
end

function coroutine.wait(seconds)
  local co = running()
  if co == nil or wakes[co] == nil then error("coroutine.wait: only inside a routine of coroutine.start", 2) end
  return yield(clock() + (tonumber(seconds) or 0))
end

function coroutine.stop(co)
  if wakes[co] ~= nil then wakes[co] = (co == running()) and false or nil end
end

function Bot.ResumeDue(now)
  local due = {}
  for co, wake in pairs(wakes) do
    if wake and wake <= now then due[#due + 1] = co end
  end
  for _, co in ipairs(due) do
    if wakes[co] then run(co) end
  end
  local nextWake = -1
  for _, wake in pairs(wakes) do
    if wake and (nextWake < 0 or wake < nextWake) then nextWake = wake end
  end
  return nextWake
end
)lua";

}  // namespace

bool RegisterBotBindings(lua::State& state, BotSession& bot) {
    if (!state.IsOpen()) return false;
    GameLogic::RegisterByteBufferBindings(state);
    GameLogic::RegisterSocketClientBindings(state);
    BindForBot<SocketClient>(state, CountingSocketCalls{&bot});
    BindForBot<BotHeaderFields>(state, BotHeaderFields{});
    BindBotTable(state, bot);
    return state.DoString(ROUTINES_PRELUDE, "=bot routines");
}

}  // namespace marlin_tools
