#pragma once
// One purchase as the scripts fill it in, passed by value to the SDK's payment call.

#include <cstdint>
#include <string>

namespace SDK {

struct SDKPayArgs {
    std::string rechargeId;
    int32_t showType = 0;
    int32_t productId = 0;
    std::string productName;
    std::string productDesc;
    std::string price;
    std::string currencyType;
    int32_t ratio = 0;
    int32_t buyNum = 0;
    int32_t coinNum = 0;
    std::string zoneId;
    std::string serverID;
    std::string serverName;
    std::string accounted;
    std::string roleID;
    std::string roleName;
    int32_t roleLevel = 0;
    std::string vip;
    std::string guildID;
    std::string orderID;
    std::string payNotifyUrl;
    std::string extension;
};

}  // namespace SDK
