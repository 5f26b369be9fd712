/*
 * Numbers the answers that travel as Message::msgId from SDKManager's entry points through the
 * proxy's queue to the matching callback field, and publishes the same numbers to the scripts.
 */
#pragma once
// The kinds of SDK answers, each delivered to one callback field of SDKManager.

#include <cstdint>

namespace SDK {

// Numbering starts at 1, so a default Message, whose msgId is 0, matches no kind.
struct MessageDef {
    // SDKManager's entry points pass these values as plain literals, for example LoginCallback
    // calls Receive(2, data), so a number changed here must change there too.
    static constexpr int32_t MSG_InitCallback = 1;
    static constexpr int32_t MSG_LoginCallback = 2;
    static constexpr int32_t MSG_PayCallback = 3;
    static constexpr int32_t MSG_SwitchAccountCallback = 4;
    static constexpr int32_t MSG_LogoutCallback = 5;
    // SDKManager declares its registration field second, so a field's position does not give its
    // number.
    static constexpr int32_t MSG_RegisterCallback = 6;
    static constexpr int32_t MSG_MessageCallback = 7;

    // Passes the constants themselves rather than repeated literals, so script and C++ values
    // cannot drift apart.
    static void Describe(auto& d) {
        d.Class("SDK.MessageDef", "The kinds of SDK answers, each delivered to one callback field of SDKManager");
        d.Constant("MSG_InitCallback", "answer kind: initialisation", MSG_InitCallback);
        d.Constant("MSG_LoginCallback", "answer kind: login", MSG_LoginCallback);
        d.Constant("MSG_PayCallback", "answer kind: payment", MSG_PayCallback);
        d.Constant("MSG_SwitchAccountCallback", "answer kind: account switch", MSG_SwitchAccountCallback);
        d.Constant("MSG_LogoutCallback", "answer kind: logout", MSG_LogoutCallback);
        d.Constant("MSG_RegisterCallback", "answer kind: registration", MSG_RegisterCallback);
        d.Constant("MSG_MessageCallback", "answer kind: free message", MSG_MessageCallback);
    }
};

}  // namespace SDK
