/*
 * Gives scripts battery, signal, network and clock readings and starts payments through a Java
 * class. AppPay stores three static handlers, and the result comes back later as a text message
 * that PayCallBack maps to one of them. BatteryValue refreshes signal and battery together from
 * the activity, turning unreadable text into 0.
 */
#include "sdk/PhoneManager.h"

#include <charconv>
#include <ctime>

#include "platform/android/JavaBridge.h"
#include "platform/engine/Debug.h"

namespace GameLogic {

using android::JavaBridge;

namespace {

// localtime_r fills the caller's own struct, where plain localtime would return a pointer to
// shared storage.
std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

void CallIfSet(const engine::CallablePtr& handler) {
    if (handler) handler->Call({});
}

}  // namespace

void PhoneManager::Awake() {
    // The registered name must equal the "PayCallBack" text that AppPay hands to Java, or the
    // payment result finds no handler.
    RegisterMessageHandler("PayCallBack", [this](const std::string& msg) { PayCallBack(msg); });
}

android::JavaObject PhoneManager::MainActivity() {
    if (mainActivity.IsNull()) mainActivity = JavaBridge::CurrentActivity();
    return mainActivity;
}

bool PhoneManager::EnsurePaymentReady(const std::string& appId) {
    // A false answer is not kept, so the next payment tries again. After the first true, Java is
    // not asked again and appId is no longer looked at.
    if (!initWXPay) initWXPay = JavaBridge::CallStaticAs<bool>(PAY_CLASS, PAY_INIT_METHOD, {MainActivity(), appId});
    return initWXPay;
}

void PhoneManager::AppPay(int32_t payType, const std::string& appid, const std::string& tokenId,
                          const std::string& callBackBackObjectName, engine::CallablePtr onScuessPay,
                          engine::CallablePtr onFailPay, engine::CallablePtr onUserCancel) {
    if (!engine::Application::isMobilePlatform()) return;
    // The handlers are stored before the request goes out, so they are in place when the result
    // arrives. They are static, so a new payment replaces those of the previous one.
    onScuessPayHandle = std::move(onScuessPay);
    onFailPayHandle = std::move(onFailPay);
    onUserCancelHandle = std::move(onUserCancel);
    if (!EnsurePaymentReady(appid)) return;
    JavaBridge::CallStatic(PAY_CLASS, "PayReq",
                           {payType, appid, android::JavaValue::Secret(tokenId), callBackBackObjectName, "PayCallBack"});
}

void PhoneManager::LocalTestAppPay(int32_t payType, const std::string& appId, const std::string& partnerId,
                                   const std::string& apiKey, const std::string& totalfee, const std::string& bodyStr,
                                   const std::string& notifyUrl, bool isCreditCard,
                                   const std::string& callBackBackObjectName, const std::string&) {
    if (!engine::Application::isMobilePlatform()) return;
    if (!EnsurePaymentReady(appId)) return;
    JavaBridge::CallStatic(PAY_CLASS, "LocationPayReq",
                           {payType, appId, partnerId, android::JavaValue::Secret(apiKey), totalfee, bodyStr, notifyUrl,
                            isCreditCard ? 0 : 1, callBackBackObjectName, "WXPayCallBack"});
}

void PhoneManager::PayCallBack(const std::string& msg) {
    // The handlers stay set after a call. An unset handler is skipped by CallIfSet.
    if (msg == "0") CallIfSet(onScuessPayHandle);
    else if (msg == "-1") CallIfSet(onFailPayHandle);
    else if (msg == "-2") CallIfSet(onUserCancelHandle);
}

void PhoneManager::BatteryValue() {
    jc = JavaBridge::PLAYER_CLASS;
    jo = JavaBridge::CurrentActivity();
    wifiData = JavaBridge::CallAs<std::string>(jo, "ObtainWifiInfo");
    // The signal is handled before the battery, so xinhao is fresh even when the battery text is
    // rejected below. The returned grade is not used here.
    OnWifiDataBack(wifiData);
    std::string text = JavaBridge::CallAs<std::string>(jo, "MonitorBatteryState");
    engine::Debug::Log("----------更新电量-----------" + text);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "87.5" gives 87.5, but "87%" stops at the percent sign and
    // counts as an error, which sets the value to 0.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        battarry_value = 0;
        engine::Debug::Log("错误参数！");
        return;
    }
    battarry_value = value;
}

// Stores the level in xinhao and returns a grade: level 3 gives 2, level 4 gives 3, and any other
// level, or unreadable text, gives 1.
int32_t PhoneManager::OnWifiDataBack(const std::string& data) {
    // Keeps the part before the first bar, so "4|abc" yields "4". Without a bar, find returns npos
    // and substr takes the whole text.
    std::string first = data.substr(0, data.find('|'));
    int32_t level = 0;
    auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), level);
    if (ec == std::errc() && end == first.data() + first.size() && !first.empty()) {
        xinhao = level;
        engine::Debug::Log(std::to_string(level));
    } else {
        xinhao = 0;
    }
    if (xinhao == 3) {
        engine::Debug::Log("信号一般");
        return 2;
    }
    if (xinhao == 4) {
        engine::Debug::Log("信号很好");
        return 3;
    }
    engine::Debug::Log("信号很弱");
    return 1;
}

float PhoneManager::GetBatteryValue() {
    // Each read queries Java again and also refreshes the signal fields, so this getter is not a
    // cheap one.
    BatteryValue();
    return battarry_value;
}

engine::NetworkReachability PhoneManager::GetNetworkReachabilityType() {
    return engine::Application::internetReachability();
}

int32_t PhoneManager::GetNetType() {
    switch (GetNetworkReachabilityType()) {
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return 2;
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return 1;
        default: return 3;
    }
}

// tm_year counts from 1900 and tm_mon from 0, so 125 becomes "2025" and month 0 becomes "1". The
// parts are not zero-padded: five past the hour gives "5".
std::string PhoneManager::TimeYear() { return std::to_string(LocalNow().tm_year + 1900); }
std::string PhoneManager::TimeMonth() { return std::to_string(LocalNow().tm_mon + 1); }
std::string PhoneManager::TimeDay() { return std::to_string(LocalNow().tm_mday); }
std::string PhoneManager::TimeHour() { return std::to_string(LocalNow().tm_hour); }
std::string PhoneManager::TimeMinute() { return std::to_string(LocalNow().tm_min); }

}  // namespace GameLogic
