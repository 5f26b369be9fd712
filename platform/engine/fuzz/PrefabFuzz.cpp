// libFuzzer target: any text as a prefab is parsed or refused with an error, and what parses
// instantiates (every field value through its component's setter) without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto prefab = engine::Prefab::Parse("fuzz.prefab", text, &error);
    if (!prefab) return 0;
    if (auto go = prefab->Instantiate()) engine::Object::DestroyImmediate(go);
    return 0;
}
