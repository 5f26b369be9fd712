#pragma once
// Keeps the playing tweens and advances them once per frame: in the engine's Update stage,
// after every behaviour's Update and before the routines that wait a frame, with the frame's
// scaled time (or unscaled time for tweens that ask for it). A tween handed over during a
// frame is first advanced in the next frame, so its first step is a whole frame. After an
// engine reset the tweens of the old scene are dropped without callbacks. Main thread only.

#include <memory>
#include <string>

namespace tween {

class Tween;

class TweenManager {
public:
    // Takes a new tween (factories call this); installs the frame hook when needed.
    static void Add(const std::shared_ptr<Tween>& tween);
    // A tween moved into a sequence: its sequence advances it from now on.
    static void Detach(const Tween* tween);
    // Advances every playing tween and drops the killed ones. Called by the frame hook.
    static void Update(double scaledDt, double unscaledDt);

    // Kill or complete the tweens of a target key / an id; each returns how many it reached.
    static int Kill(const void* targetKey, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int Complete(const void* targetKey);
    static int CompleteById(const std::string& id);
    // Kills every tween without completing it.
    static int KillAll();
    static bool IsTweening(const void* targetKey);
    // Tweens held (playing, paused, or finished but kept alive).
    static int ActiveCount();
};

}  // namespace tween
