/*
 * Holds one process-wide set of clocks that BeginFrame advances and the getters read.
 * BeginFixedStep and EndFixedStep bracket each fixed step, and between them time() and deltaTime()
 * switch to the fixed clock while frameTime() keeps the frame's value.
 */
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    int64_t fixedSteps = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
    double realtime = 0;
    bool inFixedStep = false;
};
TimeState& S() {
    static TimeState* state = new TimeState;  // never freed: outlives every static user
    return *state;
}
}  // namespace

double Time::time() { return S().inFixedStep ? fixedTime() : S().time; }
double Time::deltaTime() { return S().inFixedStep ? fixedDeltaTime() : S().deltaTime; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
// Counted in whole steps so thousands of steps do not drift.
double Time::fixedTime() { return static_cast<double>(S().fixedSteps) * fixedDeltaTime(); }
double Time::timeScale() { return S().timeScale; }
void Time::set_timeScale(double scale) { S().timeScale = std::max(0.0, scale); }
int64_t Time::frameCount() { return S().frameCount; }
double Time::realtimeSinceStartup() { return S().realtime; }
bool Time::inFixedTimeStep() { return S().inFixedStep; }
double Time::frameTime() { return S().time; }

void Time::Reset() { S() = TimeState{}; }

void Time::BeginFrame(double unscaledDt, double cap) {
    TimeState& s = S();
    ++s.frameCount;
    s.unscaledDeltaTime = unscaledDt;
    s.unscaledTime += unscaledDt;
    s.realtime += unscaledDt;
    // The cap applies before the scale, and only to game time: a 0.5 s frame with cap 0.25 and
    // scale 2 adds 0.5 to time, and a 2 s frame adds the same.
    s.deltaTime = std::min(unscaledDt, cap) * s.timeScale;
    s.time += s.deltaTime;
}

void Time::BeginFixedStep() {
    // Counted on entry, so time() reads 0.02 inside the first step, not 0.
    ++S().fixedSteps;
    S().inFixedStep = true;
}

void Time::EndFixedStep() { S().inFixedStep = false; }

}  // namespace engine
