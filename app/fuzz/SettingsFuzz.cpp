// libFuzzer target: any text as the packaged settings file is read key by key with defaults
// and warnings, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameSettings.h"
#include "app/MiniJSON.h"
#include "platform/engine/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value decoded = MiniJSON::jsonDecode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded.IsObject()) return 0;
    const auto& table = decoded.AsObject();
    using GameLogic::GameSettings;
    for (const char* key : {"isDebug", "bundleMode", "isUpdate", "isGuide", "isOpenGM", "isSDK", "isSDKLogin",
                            "luaBundleMode", "isOpenTLog", "isOpenBLog", "isRecordGuild", "isOpenLog"}) {
        GameSettings::GetBool(table, key);
    }
    GameSettings::GetInt(table, "originLan");
    GameSettings::GetString(table, "logLevel");
    return 0;
}
