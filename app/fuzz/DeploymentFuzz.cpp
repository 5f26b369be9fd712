// libFuzzer target: any text as the packaged deployment file is checked for shape and applied,
// or refused with a warning, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/AppConst.h"
#include "app/DeploymentSettings.h"
#include "app/MiniJSON.h"
#include "platform/engine/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value decoded = MiniJSON::jsonDecode(std::string_view(reinterpret_cast<const char*>(data), size));
    GameLogic::DeploymentSettings::Apply(decoded);
    GameLogic::AppConst::ResetToStartValues();
    return 0;
}
