#pragma once
// Start-up's road from the entry to the scripts while there is no update screen: waits until
// the platform SDK is ready (stored preference "gameStart" = 2), preloads the global resources,
// waits 0.2 seconds and hands over to the application start once. Placeholder for the update
// screen's flow: the resource update itself and the screen's texts and progress are not built.
// Main thread only; lives on its own scene object, which it destroys when done.

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace GameLogic {

class GlobalResLoader;

class UpdateHandOver : public engine::Behaviour {
public:
    // Creates the object and starts the wait; `startUp` runs once at the end.
    static void Begin(std::function<void()> startUp);

protected:
    void Start() override;

private:
    engine::Routine Run();

    std::function<void()> startUp_;
};

}  // namespace GameLogic
