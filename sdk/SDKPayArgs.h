/*
 * Carries a purchase as plain public fields and lists those fields once more, by script name, for
 * whatever describer is handed to Describe. A script starts from the factory's empty record and
 * sets fields by name. Nothing here checks, converts or requires a value, so a field left alone
 * goes on as zero or empty text.
 */
#pragma once
// One purchase as the scripts fill it in, passed by value to the SDK's payment call.

#include <cstdint>
#include <memory>
#include <string>

namespace SDK {

struct SDKPayArgs {
    std::string rechargeId;
    int32_t showType = 0;
    int32_t productId = 0;
    std::string productName;
    std::string productDesc;
    // Kept as text, so the digits stay as given; the whole-number fields below cannot hold a
    // fraction.
    std::string price;
    std::string currencyType;
    int32_t ratio = 0;
    int32_t buyNum = 0;
    int32_t coinNum = 0;
    // Lua names are case-sensitive: this one ends in "Id", while serverID, roleID, guildID and
    // orderID end in "ID".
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

    // Works with any describer that offers Class, Factory and Field. A new member stays out of a
    // script's reach until it gets a Field line here.
    static void Describe(auto& d) {
        using P = SDKPayArgs;
        d.Class("SDK.SDKPayArgs", "What a payment asks the SDK for: product, price, server and role");
        d.Factory("an empty record", [] { return std::make_shared<P>(); });
        d.Field("rechargeId", "the game's recharge entry", &P::rechargeId);
        d.Field("showType", "display kind, passed on to the payment", &P::showType);
        d.Field("productId", "product number", &P::productId);
        d.Field("productName", "product name", &P::productName);
        d.Field("productDesc", "product description", &P::productDesc);
        d.Field("price", "price text", &P::price);
        d.Field("currencyType", "currency code", &P::currencyType);
        d.Field("ratio", "exchange ratio of money to game currency", &P::ratio);
        d.Field("buyNum", "quantity bought", &P::buyNum);
        d.Field("coinNum", "game currency the purchase gives", &P::coinNum);
        d.Field("zoneId", "zone", &P::zoneId);
        d.Field("serverID", "server", &P::serverID);
        d.Field("serverName", "server name", &P::serverName);
        d.Field("accounted", "account", &P::accounted);
        d.Field("roleID", "role", &P::roleID);
        d.Field("roleName", "role name", &P::roleName);
        d.Field("roleLevel", "role level", &P::roleLevel);
        d.Field("vip", "VIP level", &P::vip);
        d.Field("guildID", "guild", &P::guildID);
        d.Field("orderID", "the game's order number", &P::orderID);
        d.Field("payNotifyUrl", "where the payment service reports the result", &P::payNotifyUrl);
        d.Field("extension", "free text passed through to the result", &P::extension);
    }
};

}  // namespace SDK
