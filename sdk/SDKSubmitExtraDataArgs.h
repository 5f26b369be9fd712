#pragma once
// The player's role as the scripts report it to the SDK, passed by value.

#include <cstdint>
#include <string>

namespace SDK {

struct SDKSubmitExtraDataArgs {
    int32_t dataType = 0;
    int32_t serverID = 0;
    std::string serverName;
    std::string zoneID;
    std::string zoneName;
    std::string roleID;
    std::string roleName;
    std::string roleLevel;
    std::string guildID;
    std::string Vip;
    int32_t moneyNum = 0;
    std::string roleCreateTime;
    std::string roleLevelUpTime;
};

}  // namespace SDK
