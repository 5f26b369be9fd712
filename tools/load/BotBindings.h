#pragma once
// The Lua surface of one simulated player (BotSession), in its own state:
//   ByteBuffer, SocketClient, NetworkStateType   the framework's networking classes; a bot's
//                                                sends, replies and handlers are counted and
//                                                its requests timed
//   AppConst.UserId, .Token, .ConnectTimeout      the frame header's identity (the bot's own) and
//                                                the connect time limit (the whole run's)
//   Bot.index, .worker, .clients, .number, .name  who this bot is (number = worker * clients +
//                                                index, unique across workers; name "bot-<number>")
//   Bot.ip, Bot.port                              the --server address
//   Bot.AddSocket([ip, port])                     the bot's one connection (to --server by default)
//   Bot.Time()                                    seconds since the run began
//   coroutine.start(f, ...), coroutine.wait(s), coroutine.stop(co)
//                                                waiting routines resumed at the bot's frame
// The framework calls the bot's "SocketManager" functions as it calls the game's.
// Main thread only.

#include "platform/lua/State.h"

namespace marlin_tools {

class BotSession;

// The global function of the bot's state that resumes the routines due at a time (seconds since
// the run began) and returns the next wake, or -1 when no routine waits.
inline constexpr const char* BOT_RESUME_FUNCTION = "Bot.ResumeDue";

// False when the state is closed or its prelude failed (reported).
bool RegisterBotBindings(lua::State& state, BotSession& bot);

}  // namespace marlin_tools
