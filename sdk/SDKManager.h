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
