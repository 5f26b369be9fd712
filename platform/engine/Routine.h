#pragma once
// Routines: C++20 coroutines run by the engine over frames, as the engine's waiting routines.
// A function returning Routine may co_await:
//   NextFrame{}                  the next frame, after the Update pass
//   WaitForSeconds{s}            s seconds of scaled time (checked after Update each frame)
//   WaitForSecondsRealtime{s}    s seconds of unscaled time
//   EndOfFrame{}                 this frame's end (after LateUpdate), or the next one's
//   FixedStep{}                  after the next fixed step's FixedUpdate pass
//   WaitUntil{pred} / WaitWhile{pred}   checked after Update each frame (at once when awaited)
//   std::shared_ptr<AsyncOperation> (or a derived type)  until it is done
//   std::shared_ptr<Coroutine>   until that routine has finished or was stopped
//   Routine                      runs it as a nested routine on the same host and waits for it
// A Routine does nothing until started (Behaviour::StartCoroutine); it then runs at once up
// to its first suspension. An exception escaping the routine is written to the log as an
// exception and ends the routine. Main thread only.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class Coroutine;

struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};
struct WaitForSeconds {
    double seconds = 0;
};
struct WaitForSecondsRealtime {
    double seconds = 0;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

enum class RoutineWaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedStep, Until, Operation, Routine };

// What a suspended routine waits for; the scheduler checks it at each stage.
struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::None;
    int64_t mark = 0;       // frame number or stage run count at suspension
    double deadline = 0;    // Seconds: scaled time; Realtime: unscaled time
    std::function<bool()> predicate;  // Until: resume when true
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<Coroutine> routine;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Suspends with the wait recorded in the promise, unless already satisfied. Trivially
    // destructible: a wait's function or shared pointer goes straight into the promise (whose
    // wait is clear while the routine runs), so the common frame waits move nothing heavy.
    struct Awaiter {
        promise_type* promise;
        RoutineWaitKind kind = RoutineWaitKind::None;
        int64_t mark = 0;
        double deadline = 0;
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle) noexcept {
            RoutineWait& target = promise->wait;
            target.kind = kind;
            target.mark = mark;
            target.deadline = deadline;
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Coroutine* owner = nullptr;  // set when started
        RoutineWait wait;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(FixedStep);
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(std::shared_ptr<AsyncOperation> op);
        template <class Op>
            requires(std::is_base_of_v<AsyncOperation, Op> && !std::is_same_v<Op, AsyncOperation>)
        Awaiter await_transform(std::shared_ptr<Op> op) {
            return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(op)));
        }
        Awaiter await_transform(std::shared_ptr<Coroutine> other);
        Awaiter await_transform(Routine nested);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over (to the scheduler); the Routine is empty afterwards.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
