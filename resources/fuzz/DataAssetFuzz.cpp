// libFuzzer target: any text as a data asset is parsed or refused, and a parsed document read
// as the resource path table gives a table or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/DataAsset.h"
#include "platform/engine/Debug.h"
#include "resources/ResourcePathConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto asset = engine::DataAsset::Parse("fuzz.asset", std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!asset) return 0;
    auto table = ResMgr::ResourcePathConfig::FromJsonValue(asset->json(), &error);
    if (table) table->ToJson();
    return 0;
}
