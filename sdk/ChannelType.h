#pragma once
// The distribution channels. No operation uses it: the active channel travels as free text
// (SDKChannelConfigManager).

#include <cstdint>

namespace SDK {

enum class ChannelType : int32_t { ORLO = 0, Android_Kelvar = 1, iOS_Kelvar = 2 };

}  // namespace SDK
