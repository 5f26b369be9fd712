#pragma once
// Device services for the scripts: battery and signal from the activity, network type, the
// local time's parts, and a direct payment through the payment class with its three result
// handlers (success, failure, cancel). Lives on its own object "GameLogic.PhoneManager", where
// the payment class sends "PayCallBack". Main thread only; Java failures reach the caller.

#include <cstdint>
#include <string>

#include "app/BehaviourSingleton.h"
#include "platform/android/JavaObject.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Application.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class PhoneManager : public GameCore::BehaviourSingleton<PhoneManager> {
public:
    static constexpr const char* PAY_CLASS = "com.merrow.kqt.AppPaySDK";
    // The payment class's initialisation method (activity, app id) -> ready.
    static constexpr const char* PAY_INIT_METHOD = "InitPay";

    std::string jc;          // the engine's Java player class
    android::JavaObject jo;  // the running activity
    std::string wifiData;
    float battarry_value = 1;
    int32_t xinhao = 0;

    static inline android::JavaObject mainActivity;
    static inline bool initWXPay = false;
    static inline engine::CallablePtr onScuessPayHandle;
    static inline engine::CallablePtr onFailPayHandle;
    static inline engine::CallablePtr onUserCancelHandle;

    // The running activity, read once from the player class and kept.
    static android::JavaObject MainActivity();

    static void AppPay(int32_t payType, const std::string& appid, const std::string& tokenId,
                       const std::string& callBackBackObjectName, engine::CallablePtr onScuessPay,
                       engine::CallablePtr onFailPay, engine::CallablePtr onUserCancel);
    static void LocalTestAppPay(int32_t payType, const std::string& appId, const std::string& partnerId,
                                const std::string& apiKey, const std::string& totalfee, const std::string& bodyStr,
                                const std::string& notifyUrl, bool isCreditCard,
                                const std::string& callBackBackObjectName, const std::string& callBackFunctionName);
    // "0" success, "-1" failure, "-2" cancel; other texts are ignored.
    void PayCallBack(const std::string& msg);

    void BatteryValue();
    int32_t OnWifiDataBack(const std::string& wifiData);
    float GetBatteryValue();
    static engine::NetworkReachability GetNetworkReachabilityType();
    // 2 local network, 1 carrier data, 3 not reachable.
    int32_t GetNetType();
    std::string TimeYear();
    std::string TimeMonth();
    std::string TimeDay();
    std::string TimeHour();
    std::string TimeMinute();

    const char* TypeName() const override { return "PhoneManager"; }

    static void Describe(auto& d) {
        using P = PhoneManager;
        d.Class("GameLogic.PhoneManager", "Battery, network and local time facts, and a direct payment",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the one phone manager (made on first use)", [] { return P::Instance(); });
        d.StaticFunction("AppPay", "a payment through the payment class, with success, failure and cancel handlers",
                         &P::AppPay);
        d.StaticFunction("LocalTestAppPay", "a test payment signed on the device", &P::LocalTestAppPay);
        d.StaticFunction("GetNetworkReachabilityType", "the internet reachability as a number",
                         [] { return static_cast<int32_t>(P::GetNetworkReachabilityType()); });
        d.StaticReadOnly("initWXPay", "the payment class has said it is ready", [] { return P::initWXPay; });
        d.Method("PayCallBack", "the payment class's answer: \"0\" success, \"-1\" failure, \"-2\" cancel",
                 &P::PayCallBack);
        d.Method("BatteryValue", "reads the Wi-Fi signal and the battery level from the device", &P::BatteryValue);
        d.Method("OnWifiDataBack", "reads the signal level of a Wi-Fi answer into xinhao and returns its grade", &P::OnWifiDataBack);
        d.Method("GetBatteryValue", "reads and returns the battery level", &P::GetBatteryValue);
        d.Method("GetNetType", "2 local network, 1 carrier data, 3 not reachable", &P::GetNetType);
        d.Method("TimeYear", "the local year", &P::TimeYear);
        d.Method("TimeMonth", "the local month", &P::TimeMonth);
        d.Method("TimeDay", "the local day of the month", &P::TimeDay);
        d.Method("TimeHour", "the local hour", &P::TimeHour);
        d.Method("TimeMinute", "the local minute", &P::TimeMinute);
        d.Field("wifiData", "the last Wi-Fi signal answer", &P::wifiData);
        d.Field("battarry_value", "the last battery level read", &P::battarry_value);
        d.Field("xinhao", "the last Wi-Fi signal level", &P::xinhao);
    }

protected:
    void Awake() override;

private:
    // Asks the payment class to initialise until it once says it is ready.
    static bool EnsurePaymentReady(const std::string& appId);
};

}  // namespace GameLogic
