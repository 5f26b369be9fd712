#pragma once
// The SDK's initialisation values as a record; no operation takes it (initialisation sends no
// arguments).

#include <cstdint>
#include <string>

namespace SDK {

struct SDKInitArgs {
    int32_t appid = 0;
    std::string appkey;
    std::string privateKey;
};

}  // namespace SDK
