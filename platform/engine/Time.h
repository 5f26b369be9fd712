#pragma once
// Frame time as the behaviours see it. The engine advances it once per frame from a virtual
// clock (Engine::Step: exact steps for tests) or the real clock (Engine::Run). Inside a fixed
// step, time() and deltaTime() give the fixed-step time and fixedDeltaTime, as in the engine.
// Main thread only.

#include <cstdint>

namespace engine {

class Time {
public:
    static void Describe(auto& d) {
        d.Class("engine.Time", "The frame clock: scaled, unscaled and fixed-step times in seconds");
        d.StaticReadOnly("time", "scaled seconds since start (the fixed time during fixed steps)", &Time::time);
        d.StaticReadOnly("deltaTime", "scaled seconds of this frame", &Time::deltaTime);
        d.StaticReadOnly("unscaledTime", "seconds since start, ignoring timeScale", &Time::unscaledTime);
        d.StaticReadOnly("unscaledDeltaTime", "seconds of this frame, ignoring timeScale", &Time::unscaledDeltaTime);
        d.StaticReadOnly("fixedTime", "scaled seconds at the latest fixed step", &Time::fixedTime);
        d.StaticReadOnly("fixedDeltaTime", "seconds per fixed step", &Time::fixedDeltaTime);
        d.StaticProperty("timeScale", "how fast scaled time runs (negative values read as 0)", &Time::timeScale,
                         &Time::set_timeScale);
        d.StaticReadOnly("frameCount", "frames started so far", &Time::frameCount);
        d.StaticReadOnly("realtimeSinceStartup", "unscaled seconds since start", &Time::realtimeSinceStartup);
    }
    static double time();               // scaled seconds since start (fixed time in fixed steps)
    static double deltaTime();          // scaled seconds of this frame (fixedDeltaTime in fixed steps)
    static double unscaledTime();
    static double unscaledDeltaTime();
    static double fixedTime();
    static double fixedDeltaTime() { return 0.02; }
    static double timeScale();
    static void set_timeScale(double scale);  // negative values are clamped to 0
    static int64_t frameCount();            // frames started so far; 1 during the first frame
    static double realtimeSinceStartup();   // unscaled; the virtual clock in Step mode
    // A real-clock frame longer than this advances game time by this much only (Run mode).
    static double maximumDeltaTime() { return 1.0 / 3.0; }
    static bool inFixedTimeStep();
    // The frame's scaled time, also inside fixed steps (time() gives fixedTime there).
    static double frameTime();

private:
    friend class Engine;
    friend class RoutineScheduler;
    static void Reset();
    // cap limits the game-time step (real clock); the virtual clock passes no cap.
    static void BeginFrame(double unscaledDt, double cap);
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace engine
