// libFuzzer target: arbitrary bytes as a bundle archive must never crash the reader; every
// failure has to come back as a null bundle or a null asset.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();  // no console sink: error lines are expected by the thousand
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bundle = engine::AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size));
    if (!bundle) return 0;
    auto names = bundle->GetAllAssetNames();
    if (!names.empty()) bundle->LoadAsset(names.front());
    bundle->LoadAsset("missing");
    bundle->LoadAllAssets();
    bundle->Unload(true);
    return 0;
}
