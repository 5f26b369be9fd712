#pragma once
// The platform SDK's manager, on its own scene object "SDK.SDKManager": the scripts' requests
// go to the installed proxy, and the SDK's answers come back through the seven callback entry
// points, are queued on the proxy and handed to the scripts' callbacks one per frame, in order.
//
// Threads: the seven entry points (InitCallback ... MessageCallback) from any thread, they
// touch only the proxy's locked queue; everything else on the main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/Seam.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"
#include "sdk/Proxy.h"
#include "sdk/SDKPayArgs.h"
#include "sdk/SDKSubmitExtraDataArgs.h"

namespace SDK {

class SDKManager : public GameCore::BehaviourSingleton<SDKManager> {
public:
    // Each callback field holds handlers taking the answer's text, called in the order added.
    using Callbacks = std::vector<engine::CallablePtr>;
    using InitLaunchAction = Callbacks;
    using RegisterAction = Callbacks;
    using LoginAction = Callbacks;
    using PayAction = Callbacks;
    using SwitchAccountAction = Callbacks;
    using LogoutAction = Callbacks;
    using MessageAction = Callbacks;

    InitLaunchAction onInitLaunchCallback;
    RegisterAction onRegisterCallback;
    LoginAction onLoginCallback;
    PayAction onPayCallback;
    SwitchAccountAction onSwitchAccountCallback;
    LogoutAction onLogoutCallback;
    MessageAction onMessageCallback;

    // SetSeverData's step goes to the log uploader's analytics, which sits above this layer.
    static GameCore::Seam<void(const std::string& step)> severDataReporter;

    // The installed proxy; null until Initialize.
    static std::shared_ptr<Proxy> proxy();
    bool IsInit() const { return isInit_; }

    // Attaches an AndroidProxy, creates the device-information and notch services, asks the SDK
    // to initialise and marks the manager initialised. A Java failure is thrown.
    void Initialize();

    // Forwarded to the proxy; nothing (false, "") before Initialize.
    void Init();
    void Login();
    void Logout();
    void SubmitExtraData(SDKSubmitExtraDataArgs args);
    void Pay(SDKPayArgs args);
    bool IsSupportExit();
    void ExitGame();
    std::string GetPayOrderID() { return {}; }  // never asks the proxy
    void Bind();
    void Community();
    void CustomerService();
    void Relation(const std::string& type);
    void Cancellation();
    bool IsCDKey();
    void CDKey(const std::string& cdkey, const std::string& serverID, const std::string& roleID);
    void LoginPanel_Btn1();
    void LoginPanel_Btn2();
    void CustomEvent(int32_t type, const std::string& param);

    // The Java side's answers (any thread): logged, then queued on the proxy.
    void InitCallback(const std::string& data) { Receive(1, data); }
    void LoginCallback(const std::string& data) { Receive(2, data); }
    void PayCallback(const std::string& data) { Receive(3, data); }
    void SwitchAccountCallback(const std::string& data) { Receive(4, data); }
    void LogoutCallback(const std::string& data) { Receive(5, data); }
    void RegisterCallback(const std::string& data) { Receive(6, data); }
    void MessageCallback(const std::string& data) { Receive(7, data); }
    void SetSeverData(const std::string& data);
    void DebugSdk(const std::string& data);

    // The entry point's name for a MessageDef value ("InitCallback"), or "" for others.
    static const char* EntryPointName(int32_t msgId);
    // Logs and queues one answer on the installed proxy; dropped after the log line when none.
    static void Receive(int32_t msgId, const std::string& data);

    const char* TypeName() const override { return "SDKManager"; }

    static void Describe(auto& d) {
        using M = SDKManager;
        d.Class("SDK.SDKManager", "The SDK bridge: login, payment, role reports, and the answers to script handlers",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the one SDK manager (made on first use)", [] { return M::Instance(); });
        d.ReadOnly("IsInit", "Initialize has run", [](const M& m) { return m.IsInit(); });
        d.Callback("onInitLaunchCallback", "handlers of the initialisation answer's text", &M::onInitLaunchCallback);
        d.Callback("onRegisterCallback", "handlers of the registration answer's text", &M::onRegisterCallback);
        d.Callback("onLoginCallback", "handlers of the login answer's text", &M::onLoginCallback);
        d.Callback("onPayCallback", "handlers of the payment answer's text", &M::onPayCallback);
        d.Callback("onSwitchAccountCallback", "handlers of the account switch answer's text", &M::onSwitchAccountCallback);
        d.Callback("onLogoutCallback", "handlers of the logout answer's text", &M::onLogoutCallback);
        d.Callback("onMessageCallback", "handlers of the free message answer's text", &M::onMessageCallback);
        d.Method("Initialize", "attaches the device proxy and asks the SDK to initialise", &M::Initialize);
        d.Method("Init", "asks the SDK to initialise", &M::Init);
        d.Method("Login", "opens the SDK's login", &M::Login);
        d.Method("Logout", "logs the player out", &M::Logout);
        d.Method("SubmitExtraData", "reports the role's facts", [](M& m, const SDKSubmitExtraDataArgs& args) { m.SubmitExtraData(args); });
        d.Method("Pay", "starts a payment", [](M& m, const SDKPayArgs& args) { m.Pay(args); });
        d.Method("IsSupportExit", "whether the SDK has its own exit dialog", &M::IsSupportExit);
        d.Method("ExitGame", "asks the SDK to exit the game", &M::ExitGame);
        d.Method("GetPayOrderID", "the payment order id (always empty)", &M::GetPayOrderID);
        d.Method("Bind", "opens the SDK's account binding", &M::Bind);
        d.Method("Community", "opens the SDK's community page", &M::Community);
        d.Method("CustomerService", "opens the SDK's customer service", &M::CustomerService);
        d.Method("Relation", "opens one of the SDK's relation pages", &M::Relation);
        d.Method("Cancellation", "opens the SDK's account cancellation", &M::Cancellation);
        d.Method("IsCDKey", "whether the SDK redeems gift codes", &M::IsCDKey);
        d.Method("CDKey", "redeems a gift code for a server and role", &M::CDKey);
        d.Method("LoginPanel_Btn1", "the SDK's first login-screen button", &M::LoginPanel_Btn1);
        d.Method("LoginPanel_Btn2", "the SDK's second login-screen button", &M::LoginPanel_Btn2);
        d.Method("CustomEvent", "reports an analytics event", &M::CustomEvent);
        d.Method("InitCallback", "the device side's initialisation answer", &M::InitCallback);
        d.Method("LoginCallback", "the device side's login answer", &M::LoginCallback);
        d.Method("PayCallback", "the device side's payment answer", &M::PayCallback);
        d.Method("SwitchAccountCallback", "the device side's account-switch answer", &M::SwitchAccountCallback);
        d.Method("LogoutCallback", "the device side's logout answer", &M::LogoutCallback);
        d.Method("RegisterCallback", "the device side's registration answer", &M::RegisterCallback);
        d.Method("MessageCallback", "the device side's free message", &M::MessageCallback);
        d.Method("SetSeverData", "reports a login step to the analytics", &M::SetSeverData);
        d.Method("DebugSdk", "the device side's debug text, logged", &M::DebugSdk);
    }

protected:
    void Awake() override;
    // Hands at most one queued answer to the scripts.
    void Update() override;
    void OnDestroy() override;

private:
    // Runs `request` on the installed proxy; nothing before Initialize.
    template <class F>
    static void WithProxy(F&& request) {
        if (auto installed = proxy()) request(*installed);
    }
    Callbacks* CallbacksFor(int32_t msgId);
    void Deliver(const Message& message);

    bool isInit_ = false;
    static inline std::mutex proxyMutex_;  // guards: proxy_
    static inline std::shared_ptr<Proxy> proxy_;
};

}  // namespace SDK
