#pragma once
// The kinds of SDK answers, each delivered to one callback field of SDKManager.

#include <cstdint>

namespace SDK {

struct MessageDef {
    static constexpr int32_t MSG_InitCallback = 1;
    static constexpr int32_t MSG_LoginCallback = 2;
    static constexpr int32_t MSG_PayCallback = 3;
    static constexpr int32_t MSG_SwitchAccountCallback = 4;
    static constexpr int32_t MSG_LogoutCallback = 5;
    static constexpr int32_t MSG_RegisterCallback = 6;
    static constexpr int32_t MSG_MessageCallback = 7;
};

}  // namespace SDK
