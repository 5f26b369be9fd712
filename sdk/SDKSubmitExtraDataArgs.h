/*
 * Carries a role report as plain public fields and names each of them to the describer given to
 * Describe, with a factory for empty records. Values go through unchecked. Several fields differ
 * in type or spelling from their counterparts in SDKPayArgs, so code filling both cannot copy them
 * blindly.
 */
#pragma once
// The player's role as the scripts report it to the SDK, passed by value.

#include <cstdint>
#include <memory>
#include <string>

namespace SDK {

struct SDKSubmitExtraDataArgs {
    int32_t dataType = 0;
    // A number here but text in SDKPayArgs; roleLevel is the reverse, text here and a number
    // there.
    int32_t serverID = 0;
    std::string serverName;
    std::string zoneID;
    std::string zoneName;
    std::string roleID;
    std::string roleName;
    std::string roleLevel;
    std::string guildID;
    // Capitalised, unlike vip in SDKPayArgs, and scripts must match the case.
    std::string Vip;
    int32_t moneyNum = 0;
    std::string roleCreateTime;
    std::string roleLevelUpTime;

    static void Describe(auto& d) {
        using E = SDKSubmitExtraDataArgs;
        d.Class("SDK.SDKSubmitExtraDataArgs", "The role facts reported to the SDK (entering a server, levelling up...)");
        // Each call makes a separate record, so filling one report leaves earlier ones unchanged.
        d.Factory("an empty record", [] { return std::make_shared<E>(); });
        d.Field("dataType", "report kind (its values are agreed by the scripts and the device side)", &E::dataType);
        d.Field("serverID", "server", &E::serverID);
        d.Field("serverName", "server name", &E::serverName);
        d.Field("zoneID", "zone", &E::zoneID);
        d.Field("zoneName", "zone name", &E::zoneName);
        d.Field("roleID", "role", &E::roleID);
        d.Field("roleName", "role name", &E::roleName);
        d.Field("roleLevel", "role level", &E::roleLevel);
        d.Field("guildID", "guild", &E::guildID);
        d.Field("Vip", "VIP level", &E::Vip);
        d.Field("moneyNum", "the role's currency amount", &E::moneyNum);
        d.Field("roleCreateTime", "when the role was created", &E::roleCreateTime);
        d.Field("roleLevelUpTime", "when the role last levelled up", &E::roleLevelUpTime);
    }
};

}  // namespace SDK
