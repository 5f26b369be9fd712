#pragma once
// One queued SDK answer: its kind (a MessageDef value) and the Java side's text, unchanged.

#include <cstdint>
#include <string>

namespace SDK {

struct Message {
    int32_t msgId = 0;
    std::string data;
};

}  // namespace SDK
