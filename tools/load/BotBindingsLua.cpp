// The bot's Lua surface (see BotBindings.h): the networking classes with counting versions of
// the sending and handler calls, the header fields of AppConst, the Bot table and the waiting
// routines, whose scheduler is the small Lua prelude below.
#include <optional>
#include <string>

#include "app/AppConst.h"
#include "network/NetworkBindingsLua.h"
#include "network/SocketClient.h"
#include "platform/lua/Binder.h"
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

// The type the header fields of AppConst are bound under in a bot's state.
struct BotHeaderFields {};

void BindCountingSocketCalls(lua::State& state, BotSession& bot) {
    BotSession* b = &bot;
    // Bound again: these entries replace the plain ones of the same names.
    lua::Binder(state)
        .BeginClass<SocketClient>("SocketClient")
        .AddMethod("SendMessage", [b](SocketClient& c, int msgId, Buffer msg) {
            if (c.IsConnected()) b->NoteSent();
            c.SendMessage(msgId, msg);
        })
        .AddMethod("SendMessageWithCallBack", [b](SocketClient& c, int msgId, int replyId, Buffer msg, Function callback) {
            if (!c.IsConnected()) {
                b->NoteError("send_disconnected");
            } else {
                b->NoteSent();
                // The first request for a reply id keeps its callback, so it keeps the clock too.
                if (!c.HasCallback(replyId)) b->NoteRequest(replyId);
            }
            c.SendMessageWithCallBack(msgId, replyId, msg, Counted(*b, replyId, std::move(callback)));
        })
        .AddMethod("SendHeartBeat", [b](SocketClient& c) {
            if (c.IsConnected()) b->NoteHeartBeatSent();
            c.SendHeartBeat();
        })
        .AddMethod("RegistNetMessage", [b](SocketClient& c, int msgId, Function handler) {
            c.RegistNetMessage(msgId, Counted(*b, std::nullopt, std::move(handler)));
        })
        .AddMethod("UnregistNetMessage", [b](SocketClient& c, int msgId, Function handler) {
            c.UnregistNetMessage(msgId, Counted(*b, std::nullopt, std::move(handler)));
        })
        .AddMethod("Close", [b](SocketClient& c) {
            b->NoteClosedByScript();
            c.Close();
        })
        .AddMethod("Disconnect", [b](SocketClient& c) {
            b->NoteClosedByScript();
            c.Disconnect();
        })
        .EndClass();
}

void BindHeaderFields(lua::State& state) {
    using GameLogic::AppConst;
    lua::Binder(state)
        .BeginClass<BotHeaderFields>("AppConst")
        .AddStaticField("UserId", &AppConst::UserId)
        .AddStaticField("Token", &AppConst::Token)
        .AddStaticField("ConnectTimeout", &AppConst::ConnectTimeout)
        .EndClass();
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
    BindCountingSocketCalls(state, bot);
    BindHeaderFields(state);
    BindBotTable(state, bot);
    return state.DoString(ROUTINES_PRELUDE, "=bot routines");
}

}  // namespace marlin_tools
