// Lua bindings of the SDK's value records (made with New, every field by name), the answer
// kinds and the channel enumeration.
#include "platform/lua/Binder.h"
#include "sdk/ChannelType.h"
#include "sdk/MessageDef.h"
#include "sdk/SDKInitArgs.h"
#include "sdk/SDKPayArgs.h"
#include "sdk/SDKSubmitExtraDataArgs.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

// The two records look alike but differ in names and types, and scripts must follow each exactly.
// SDKPayArgs has zoneId and vip where SDKSubmitExtraDataArgs has zoneID and Vip. serverID is text
// in the first and a number in the second, while roleLevel is a number in the first and text in
// the second.
void RegisterSdkArgsBindings(lua::State& state) {
    using P = SDKPayArgs;
    using E = SDKSubmitExtraDataArgs;
    // A record made by a script starts from the struct's defaults, 0 for numbers and empty for
    // texts, so a field the script leaves out still reaches the SDK call with that value. A new
    // struct field stays invisible to scripts until it gets a line here. MessageDef and
    // ChannelType have no constructor and offer only named values. The MessageDef ones are those
    // SDKManager dispatches on, so a new answer kind has to be added here as well as there. The
    // ChannelType names are separate from the free channel text that SDKChannelConfigManager
    // keeps.
    lua::Binder(state)
        .BeginNamespace("SDK")
        .BeginClass<P>("SDKPayArgs")
        .AddConstructor<>()
        .AddField("rechargeId", &P::rechargeId)
        .AddField("showType", &P::showType)
        .AddField("productId", &P::productId)
        .AddField("productName", &P::productName)
        .AddField("productDesc", &P::productDesc)
        .AddField("price", &P::price)
        .AddField("currencyType", &P::currencyType)
        .AddField("ratio", &P::ratio)
        .AddField("buyNum", &P::buyNum)
        .AddField("coinNum", &P::coinNum)
        .AddField("zoneId", &P::zoneId)
        .AddField("serverID", &P::serverID)
        .AddField("serverName", &P::serverName)
        .AddField("accounted", &P::accounted)
        .AddField("roleID", &P::roleID)
        .AddField("roleName", &P::roleName)
        .AddField("roleLevel", &P::roleLevel)
        .AddField("vip", &P::vip)
        .AddField("guildID", &P::guildID)
        .AddField("orderID", &P::orderID)
        .AddField("payNotifyUrl", &P::payNotifyUrl)
        .AddField("extension", &P::extension)
        .EndClass()
        .BeginClass<E>("SDKSubmitExtraDataArgs")
        .AddConstructor<>()
        .AddField("dataType", &E::dataType)
        .AddField("serverID", &E::serverID)
        .AddField("serverName", &E::serverName)
        .AddField("zoneID", &E::zoneID)
        .AddField("zoneName", &E::zoneName)
        .AddField("roleID", &E::roleID)
        .AddField("roleName", &E::roleName)
        .AddField("roleLevel", &E::roleLevel)
        .AddField("guildID", &E::guildID)
        .AddField("Vip", &E::Vip)
        .AddField("moneyNum", &E::moneyNum)
        .AddField("roleCreateTime", &E::roleCreateTime)
        .AddField("roleLevelUpTime", &E::roleLevelUpTime)
        .EndClass()
        .BeginClass<SDKInitArgs>("SDKInitArgs")
        .AddConstructor<>()
        .AddField("appid", &SDKInitArgs::appid)
        .AddField("appkey", &SDKInitArgs::appkey)
        .AddField("privateKey", &SDKInitArgs::privateKey)
        .EndClass()
        .BeginClass<MessageDef>("MessageDef")
        .AddConstant("MSG_InitCallback", MessageDef::MSG_InitCallback)
        .AddConstant("MSG_LoginCallback", MessageDef::MSG_LoginCallback)
        .AddConstant("MSG_PayCallback", MessageDef::MSG_PayCallback)
        .AddConstant("MSG_SwitchAccountCallback", MessageDef::MSG_SwitchAccountCallback)
        .AddConstant("MSG_LogoutCallback", MessageDef::MSG_LogoutCallback)
        .AddConstant("MSG_RegisterCallback", MessageDef::MSG_RegisterCallback)
        .AddConstant("MSG_MessageCallback", MessageDef::MSG_MessageCallback)
        .EndClass()
        .AddEnum<ChannelType>("ChannelType", {{"ORLO", ChannelType::ORLO},
                                              {"Android_Kelvar", ChannelType::Android_Kelvar},
                                              {"iOS_Kelvar", ChannelType::iOS_Kelvar}})
        .EndNamespace();
}

}  // namespace SDK
