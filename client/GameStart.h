#pragma once
// The entry behaviour of the start scene. When it starts (after the settings behaviour has
// read the settings) it brings up the application: the SDK when the build logs in through it,
// the configuration and version records, and the update screen. Main thread only.

#include "platform/engine/Behaviour.h"

class GameStart : public engine::Behaviour {
public:
    static constexpr const char* GAME_START_KEY = "gameStart";
    static constexpr int SDK_READY = 2;

    const char* TypeName() const override { return "GameStart"; }

protected:
    void Start() override;

private:
    static void RemoveStaleTemporaries();
    static void WarnIfEditorHasNoPlatformContent();
    static void StartOnDevice();
    static void InitializeAndShowUpdateScreen();
    static void MarkSdkReady();
};
