/*
 * Carries script requests to the platform proxy and the platform's answers back to script
 * handlers. A request takes a copy of the shared proxy pointer and calls through it at once. An
 * answer enters by Receive on whichever thread brings it, waits in the proxy's queue, and is
 * popped by Update for Deliver on the main thread. Awake registers the receivers; Initialize must
 * then install the proxy before a request or an answer has anywhere to go. The mutex guards just
 * the pointer, as the queue has its own lock.
 */
#include "sdk/SDKManager.h"

#include <functional>

#include "app/AppConst.h"
#include "platform/android/JavaBridge.h"
#include "platform/engine/Debug.h"
#include "sdk/AndroidDeviceInfo.h"
#include "sdk/AndroidProxy.h"
#include "sdk/MessageDef.h"
#include "sdk/NotchScreenUtil.h"

namespace SDK {

GameCore::Seam<void(const std::string& step)> SDKManager::severDataReporter{"SDKManager.severDataReporter"};

namespace {

// Awake and OnDestroy loop over this range, so the answer kinds must be consecutive numbers. A new
// kind outside it would get no receiver, and it also needs a case in EntryPointName and in
// CallbacksFor.
constexpr int32_t FIRST_MESSAGE = MessageDef::MSG_InitCallback;
constexpr int32_t LAST_MESSAGE = MessageDef::MSG_MessageCallback;

}  // namespace

// These strings are the names under which the receivers are registered, not just log text, so
// changing one changes what the Java side must call.
const char* SDKManager::EntryPointName(int32_t msgId) {
    switch (msgId) {
        case MessageDef::MSG_InitCallback: return "InitCallback";
        case MessageDef::MSG_LoginCallback: return "LoginCallback";
        case MessageDef::MSG_PayCallback: return "PayCallback";
        case MessageDef::MSG_SwitchAccountCallback: return "SwitchAccountCallback";
        case MessageDef::MSG_LogoutCallback: return "LogoutCallback";
        case MessageDef::MSG_RegisterCallback: return "RegisterCallback";
        case MessageDef::MSG_MessageCallback: return "MessageCallback";
        default: return "";
    }
}

// Returns a copy taken under the lock, so the caller's proxy stays alive even if OnDestroy clears
// the field meanwhile.
std::shared_ptr<Proxy> SDKManager::proxy() {
    std::lock_guard lock(proxyMutex_);
    return proxy_;
}

void SDKManager::Receive(int32_t msgId, const std::string& data) {
    engine::Debug::Log(std::string("Helper : ") + EntryPointName(msgId) + " - data: " + data);
    // Only the queue is copied out, so this thread can never hold the last reference to the proxy
    // and destroy a component off the main thread. The push happens after the lock is released.
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard lock(proxyMutex_);
        if (proxy_) queue = proxy_->messages;
    }
    if (queue) queue->Push(Message{msgId, data});
}

void SDKManager::Awake() {
    // Answers may come from the Java side's threads: they reach the queue at once. The two
    // plain string entry points go through the main thread like any send-message.
    const std::string object = gameObject() ? gameObject()->name() : std::string("SDK.SDKManager");
    for (int32_t id = FIRST_MESSAGE; id <= LAST_MESSAGE; ++id) {
        // The lambda captures the id alone, not the manager, so an answer arriving during teardown
        // touches no member of a destroyed object.
        android::JavaBridge::SetAnyThreadReceiver(object, EntryPointName(id),
                                                  [id](const std::string& data) { Receive(id, data); });
        // The same names also work as ordinary scene messages and end in the same queue.
        RegisterMessageHandler(EntryPointName(id), [id](const std::string& data) { Receive(id, data); });
    }
    RegisterMessageHandler("SetSeverData", [this](const std::string& data) { SetSeverData(data); });
    RegisterMessageHandler("DebugSdk", [this](const std::string& data) { DebugSdk(data); });
}

void SDKManager::OnDestroy() {
    // Must give the same name as in Awake, or the receivers would not be found for removal. They
    // go before the proxy, so new answers stop first.
    const std::string object = gameObject() ? gameObject()->name() : std::string("SDK.SDKManager");
    for (int32_t id = FIRST_MESSAGE; id <= LAST_MESSAGE; ++id)
        android::JavaBridge::RemoveAnyThreadReceiver(object, EntryPointName(id));
    {
        std::lock_guard lock(proxyMutex_);
        // The field is static and would otherwise outlive this manager, leaving proxy() to return
        // the old component.
        proxy_.reset();
    }
    BehaviourSingleton<SDKManager>::OnDestroy();
}

void SDKManager::Initialize() {
    // Attached outside the lock: the mutex is not recursive, so component code that called proxy()
    // while being attached would block forever.
    auto attached = gameObject()->AddComponent<AndroidProxy>();
    {
        std::lock_guard lock(proxyMutex_);
        proxy_ = attached;
    }
    AndroidDeviceInfo::Instance()->DeviceInit();
    NotchScreenUtil::Instance()->Init();
    // Needs the proxy installed above, since the forward silently does nothing without one.
    Init();
    // Set last, so an exception in an earlier step leaves it false. True means the request was
    // sent; the SDK's own result comes later through onInitLaunchCallback.
    isInit_ = true;
}

// Points at the live list, or is null for an unknown kind.
SDKManager::Callbacks* SDKManager::CallbacksFor(int32_t msgId) {
    switch (msgId) {
        case MessageDef::MSG_InitCallback: return &onInitLaunchCallback;
        case MessageDef::MSG_LoginCallback: return &onLoginCallback;
        case MessageDef::MSG_PayCallback: return &onPayCallback;
        case MessageDef::MSG_SwitchAccountCallback: return &onSwitchAccountCallback;
        case MessageDef::MSG_LogoutCallback: return &onLogoutCallback;
        case MessageDef::MSG_RegisterCallback: return &onRegisterCallback;
        case MessageDef::MSG_MessageCallback: return &onMessageCallback;
        default: return nullptr;
    }
}

void SDKManager::Update() {
    // While SDK login is off, answers stay queued and are not lost.
    if (!GameLogic::AppConst::isSDKLogin) return;
    auto installed = proxy();
    if (!installed) return;
    // One answer per frame: three queued together reach the scripts over three updates. It leaves
    // the queue before delivery, so it is never handed out twice.
    auto message = installed->PopMessage();
    if (!message) return;
    engine::Debug::Log("[PXSDK] PopMessage - this: " + std::to_string(std::hash<const void*>{}(this)) +
                       ", msgId: " + std::to_string(message->msgId) + ", data: " + message->data);
    Deliver(*message);
}

void SDKManager::Deliver(const Message& message) {
    Callbacks* callbacks = CallbacksFor(message.msgId);
    // An answer without handlers is dropped here, not kept for a handler added later.
    if (!callbacks || callbacks->empty()) return;
    // A copy: a handler may add or remove handlers while the answer is handed out.
    Callbacks handlers = *callbacks;
    // A handler added during this loop first sees the next answer; one removed during it still
    // gets this one.
    for (const auto& handler : handlers) {
        if (handler) handler->Call(engine::ValueArray{engine::Value(message.data)});
    }
}

void SDKManager::Init() { WithProxy([](Proxy& p) { p.Init(); }); }
void SDKManager::Login() { WithProxy([](Proxy& p) { p.Login(); }); }
void SDKManager::Logout() { WithProxy([](Proxy& p) { p.Logout(); }); }
void SDKManager::SubmitExtraData(SDKSubmitExtraDataArgs args) {
    // Capturing by reference is sound because WithProxy runs the lambda before it returns.
    WithProxy([&](Proxy& p) { p.SubmitExtraData(args); });
}
void SDKManager::Pay(SDKPayArgs args) { WithProxy([&](Proxy& p) { p.Pay(args); }); }
void SDKManager::ExitGame() { WithProxy([](Proxy& p) { p.Exit(); }); }
void SDKManager::Bind() { WithProxy([](Proxy& p) { p.Bind(); }); }
void SDKManager::Community() { WithProxy([](Proxy& p) { p.Community(); }); }
void SDKManager::CustomerService() { WithProxy([](Proxy& p) { p.CustomerService(); }); }
void SDKManager::Relation(const std::string& type) { WithProxy([&](Proxy& p) { p.Relation(type); }); }
void SDKManager::Cancellation() { WithProxy([](Proxy& p) { p.Cancellation(); }); }
void SDKManager::CDKey(const std::string& cdkey, const std::string& serverID, const std::string& roleID) {
    WithProxy([&](Proxy& p) { p.CDKey(cdkey, serverID, roleID); });
}
void SDKManager::LoginPanel_Btn1() { WithProxy([](Proxy& p) { p.LoginPanel_Btn1(); }); }
void SDKManager::LoginPanel_Btn2() { WithProxy([](Proxy& p) { p.LoginPanel_Btn2(); }); }
void SDKManager::CustomEvent(int32_t type, const std::string& param) {
    WithProxy([&](Proxy& p) { p.CustomEvent(type, param); });
}

// Asks the proxy directly because WithProxy passes no result back; without a proxy the answer is
// false.
bool SDKManager::IsSupportExit() {
    auto p = proxy();
    return p && p->IsSupportExit();
}

bool SDKManager::IsCDKey() {
    auto p = proxy();
    return p && p->IsCDKey();
}

// Skips the queue and the proxy, so it works before Initialize and regardless of the SDK login
// switch.
void SDKManager::SetSeverData(const std::string& data) { severDataReporter(data); }

void SDKManager::DebugSdk(const std::string& data) { engine::Debug::LogError("Helper : SDKDebug - data: " + data); }

}  // namespace SDK
