// Lua bindings of PhoneManager.
#include "platform/lua/Binder.h"
#include "sdk/PhoneManager.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

// Scripts find this class under GameLogic, the C++ namespace of PhoneManager, although the
// function itself sits in SDK. The quoted names are what scripts type, so battarry_value and
// xinhao have to keep their spelling here even if the C++ members are renamed.
void RegisterPhoneManagerBindings(lua::State& state) {
    using P = GameLogic::PhoneManager;
    // GetNetworkReachabilityType is cast to int32_t, so scripts receive a plain number to compare.
    // Instance and initWXPay go through getters that run at each read, and initWXPay has no
    // setter, so a script sees its current value but cannot assign it.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<P, engine::Behaviour>("PhoneManager")
        .AddStaticProperty("Instance", [] { return P::Instance(); })
        .AddStaticFunction("AppPay", &P::AppPay)
        .AddStaticFunction("LocalTestAppPay", &P::LocalTestAppPay)
        .AddStaticFunction("GetNetworkReachabilityType",
                           [] { return static_cast<int32_t>(P::GetNetworkReachabilityType()); })
        .AddStaticProperty("initWXPay", [] { return P::initWXPay; })
        .AddMethod("PayCallBack", &P::PayCallBack)
        .AddMethod("BatteryValue", &P::BatteryValue)
        .AddMethod("OnWifiDataBack", &P::OnWifiDataBack)
        .AddMethod("GetBatteryValue", &P::GetBatteryValue)
        .AddMethod("GetNetType", &P::GetNetType)
        .AddMethod("TimeYear", &P::TimeYear)
        .AddMethod("TimeMonth", &P::TimeMonth)
        .AddMethod("TimeDay", &P::TimeDay)
        .AddMethod("TimeHour", &P::TimeHour)
        .AddMethod("TimeMinute", &P::TimeMinute)
        .AddField("wifiData", &P::wifiData)
        .AddField("battarry_value", &P::battarry_value)
        .AddField("xinhao", &P::xinhao)
        .EndClass()
        .EndNamespace();
}

}  // namespace SDK
