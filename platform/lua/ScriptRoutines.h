#pragma once
// Waiting routines for scripts, run by a host behaviour's routine scheduler:
//   coroutine.start(f, ...)        runs f as a routine at once, up to its first wait; returns it
//   coroutine.wait(seconds)        resumes after that many seconds of scaled time
//   coroutine.step()               resumes after the next fixed step
//   coroutine.waitforendofframe()  resumes at the end of the frame
//   coroutine.yield()              inside a started routine: resumes on the next frame
//   coroutine.stop(co)             ends a started routine (a routine stopping itself ends at
//                                  its next wait)
// The standard coroutine.create/resume/wrap stay as they are. An error inside a routine is
// reported with its traceback and ends that routine only. Closing the state stops every
// routine first; destroying the host stops them too. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/lua/State.h"

namespace lua {

class ScriptRoutines {
public:
    // Installs the functions into `state`'s coroutine table, hosted by `host`. False when the
    // state is closed.
    static bool Register(State& state, std::weak_ptr<engine::Behaviour> host);
    // Routines of `state` still running (for tools and tests).
    static size_t RunningCount(State& state);
};

}  // namespace lua
