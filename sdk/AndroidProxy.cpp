/*
 * Turns each SDK request into a Java call by name on the running activity. The constructor stores
 * that activity in a static member which the request methods then read, so a proxy has to be made
 * before any of them is useful. Requests sent with Call hand back nothing here, while the two
 * CallAs<bool> queries return Java's answer directly. Pay also writes its log line before it calls
 * Java.
 */
#include "sdk/AndroidProxy.h"

#include "platform/android/JavaBridge.h"
#include "platform/engine/Debug.h"

namespace SDK {

using android::JavaBridge;
using android::JavaValue;

// The player class name is written down in two places; the build stops here if they ever differ.
static_assert(std::string_view(AndroidProxy::PLAYER_CLASS_NAME) == JavaBridge::PLAYER_CLASS);

// currentActivity is static, so making another proxy also changes the activity that existing
// proxies call.
AndroidProxy::AndroidProxy() { currentActivity = JavaBridge::CurrentActivity(); }

void AndroidProxy::Init() { JavaBridge::Call(currentActivity, "Init"); }
void AndroidProxy::Login() { JavaBridge::Call(currentActivity, "Login"); }
void AndroidProxy::Logout() { JavaBridge::Call(currentActivity, "Logout"); }
// The Java method is named ExitGame, unlike its neighbours, whose Java names equal the C++ ones.
void AndroidProxy::Exit() { JavaBridge::Call(currentActivity, "ExitGame"); }
void AndroidProxy::Bind() { JavaBridge::Call(currentActivity, "Bind"); }
void AndroidProxy::CustomerService() { JavaBridge::Call(currentActivity, "CustomerService"); }
void AndroidProxy::Cancellation() { JavaBridge::Call(currentActivity, "Cancellation"); }
void AndroidProxy::LoginPanel_Btn1() { JavaBridge::Call(currentActivity, "LoginPanel_Btn1"); }
void AndroidProxy::LoginPanel_Btn2() { JavaBridge::Call(currentActivity, "LoginPanel_Btn2"); }

bool AndroidProxy::IsSupportExit() { return JavaBridge::CallAs<bool>(currentActivity, "IsSupportExit"); }
bool AndroidProxy::IsCDKey() { return JavaBridge::CallAs<bool>(currentActivity, "IsCDKey"); }

void AndroidProxy::Relation(const std::string& type) { JavaBridge::Call(currentActivity, "Relation", {type}); }

void AndroidProxy::CDKey(const std::string& cdkey, const std::string& serverID, const std::string& roleID) {
    JavaBridge::Call(currentActivity, "CDKey", {cdkey, serverID, roleID});
}

void AndroidProxy::CustomEvent(int32_t type, const std::string& param) {
    JavaBridge::Call(currentActivity, "CustomEvent", {type, param});
}

void AndroidProxy::SubmitExtraData(SDKSubmitExtraDataArgs a) {
    // Java receives these values by position, not by name, so a new or moved field has to change
    // on both sides together.
    JavaBridge::Call(currentActivity, "SubmitExtraData",
                     {a.dataType, a.serverID, a.serverName, a.zoneID, a.zoneName, a.roleID, a.roleName, a.roleLevel,
                      a.guildID, a.Vip, a.moneyNum, a.roleCreateTime, a.roleLevelUpTime});
}

// Several labels share a field: consumerId and roleId both show roleID, and consumerName and
// roleName both show roleName. The balance is the fixed text 100, not a value from the arguments.
std::string AndroidProxy::PayLogLine(const SDKPayArgs& a) {
    return "consumerId = " + a.roleID + ",consumerName= " + a.roleName + ",mhtCurrency= " +
           std::to_string(a.coinNum) + ",vipLevel= " + a.vip + ",playerName= " + a.guildID +
           ",roleName= " + a.roleName + ",roleId= " + a.roleID + ",orderDec= " + a.productDesc +
           ",amount= " + a.price + ",balance= 100,goodDec= " + a.productName + ",count= " +
           std::to_string(a.buyNum) + ",goodsId= " + std::to_string(a.productId) + ",ext= " + a.extension +
           ",orderID= " + a.orderID;
}

void AndroidProxy::Pay(SDKPayArgs a) {
    // Logged before the call, so the line is there even when Java throws.
    engine::Debug::Log(PayLogLine(a));
    // The Java side takes the order id last, after the notify address and the extension.
    JavaBridge::Call(currentActivity, "Pay",
                     {a.rechargeId, a.showType, a.productId, a.productName, a.productDesc, a.price, a.currencyType,
                      a.ratio, a.buyNum, a.coinNum, a.zoneId, a.serverID, a.serverName, a.accounted, a.roleID,
                      a.roleName, a.roleLevel, a.vip, a.guildID, a.payNotifyUrl, a.extension, a.orderID});
}

}  // namespace SDK
