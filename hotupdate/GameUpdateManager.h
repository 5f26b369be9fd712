#pragma once
// The package check: asks the configuration service (a signed POST to the update
// configuration's GameVersionUrl) whether the installed package must be replaced, and reports
// its steps, and those of the package-download hooks, to one listener on the main thread.
// Behaviour singleton; main thread only (SetUpdateState may be called from any thread).

#include <cstdint>
#include <functional>
#include <string>

#include "app/BehaviourSingleton.h"
#include "hotupdate/GameUpdateState.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace ResUpdate {

class DownLoadProgress;

// (finished, state, parameter); the parameter of DownLoadAPKProgress is a DownLoadProgress
// object, null otherwise.
using GameUpdateAction = std::function<void(bool isFinish, GameUpdateState state, const engine::Value& param)>;

class GameUpdateManager : public GameCore::BehaviourSingleton<GameUpdateManager> {
public:
    GameUpdateAction gameUpdateAction;
    // The body of the last package check ({"operate", "time", "sign"}, in that order).
    engine::Value appJsonInfo;

    // Stores the listener and starts the package check.
    void BeginUpdate(GameUpdateAction action);
    // Queues the report onto the main thread: the listener runs (if set) and, for a finishing
    // report, is cleared unless the listener itself started a new check.
    void SetUpdateState(bool isFinish, GameUpdateState state, engine::Value param = {});

    // iOS: quits. Platforms other than Android and iOS: reports Success (finished). Android:
    // no step (the package download is not settled by this design).
    void UpdateApp();
    // Package download hooks: UpdateAPK performs no step; UpdateIPA quits.
    void UpdateAPK(bool allowDownLoadFromNoWifi);
    void UpdateIPA();
    // True when allowed or when the device is not on the carrier data network.
    bool IsNetWorkReachable(bool allowDownLoadFromNoWifi) const;
    void DownLoadApkProgresCallBack(const std::string& name, const DownLoadProgress& progress);
    void DownLoadApkFinishCallBack(const std::string& name, bool success);

    const char* TypeName() const override { return "GameUpdateManager"; }

private:
    engine::Routine GetAppConfigs();
    uint64_t listenerGeneration_ = 0;
};

}  // namespace ResUpdate
