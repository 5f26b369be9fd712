#pragma once
// The frame loop of the headless engine. One frame:
//   Debug::DispatchPending, AsyncOperation::AdvanceAll, BeginFrame hooks, pending Starts;
//   as many fixed steps of 0.02 s as the accumulated time needs (each: FixedUpdate of every
//   behaviour, FixedUpdate hooks, routines waiting for the fixed step);
//   pending Starts, Update, Update hooks, routines waiting a frame, seconds, a condition,
//   an operation; LateUpdate, LateUpdate hooks; the screen's frame drawn (ScreenFrame);
//   end-of-frame routines, EndOfFrame hooks;
//   the destruction queue; a pending scene load; the quit notice.
// Behaviours are visited in the order they were added. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;

enum class FrameStage { BeginFrame, FixedUpdate, Update, LateUpdate, EndOfFrame };

class Engine {
public:
    // Destroys every object (OnDisable/OnDestroy run), routine and hook, clears the scene
    // registry, drops in-memory preferences (files untouched), and resets Time, Input, Screen,
    // Application, Shader globals, the screen's frame and tracked async operations. Makes the calling thread main.
    static void Reset();
    // Advances the virtual clock by dt seconds (unscaled) and runs one frame.
    // Ignored, with an error log, when called from inside a frame.
    static void Step(double dt);
    // Runs one frame for dt seconds of the real clock: game time advances by at most
    // Time::maximumDeltaTime(), as in Run. For hosts that pace frames themselves.
    static void StepRealClock(double dt);
    // Steps `frames` frames of dt each.
    static void StepFrames(int frames, double dt);
    // Runs frames on the real clock, paced by Application::targetFrameRate, until
    // Application::Quit, maxFrames frames (<= 0: no limit) or maxSeconds (<= 0: no limit).
    // Returns the number of frames run.
    static int64_t Run(int64_t maxFrames, double maxSeconds);

    // Calls fn once per frame at `stage` (after the behaviours' pass of that stage; for
    // FixedUpdate once per fixed step). Returns an id for RemoveFrameHook.
    static int AddFrameHook(FrameStage stage, std::function<void()> fn);
    static void RemoveFrameHook(int id);
    // True while the hook is installed (Reset removes every hook).
    static bool HasFrameHook(int id);

    // Calls fn at the end of every Reset, after the hooks were cleared: services built on the
    // engine that keep state of their own (the audio system's clock) start over with it.
    // Listeners stay registered across resets; main thread.
    static void AddResetListener(std::function<void()> fn);

    static bool IsInFrame();
    // Live behaviours known to the loop (destroyed ones leave at the end of the frame).
    static size_t BehaviourCount();

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Object;
    friend class SceneManager;
    friend class Application;

    static void RunFrame(double unscaledDt, double cap);
    static void Register(const std::shared_ptr<Behaviour>& behaviour);
    static void QueueDestroy(const std::shared_ptr<Object>& object, double delay);
    static void ProcessDestroyQueue();
    static void DestroyNow(const std::shared_ptr<Object>& object);
    static void DestroyGameObject(const std::shared_ptr<GameObject>& object);
    static void DestroyComponent(const std::shared_ptr<Component>& component);
    static void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);
    static void DispatchQuit();
};

}  // namespace engine
