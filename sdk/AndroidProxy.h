#pragma once
// The Android proxy: each SDK request is one Java call on the running activity (GetDeviceID,
// GetIMEICode, GetPayOrderID and Community keep the base's nothing). A failing Java call
// throws android::JavaException to the caller. Main thread only.

#include "platform/android/JavaObject.h"
#include "sdk/Proxy.h"

namespace SDK {

class AndroidProxy : public Proxy {
public:
    // The engine's Java player class, whose static field holds the running activity.
    static constexpr const char* PLAYER_CLASS_NAME = "com.marlin.player.MarlinPlayer";
    // The running activity, fetched again each time a proxy is made.
    static inline android::JavaObject currentActivity;

    AndroidProxy();

    void Init() override;
    void Login() override;
    void Logout() override;
    void Exit() override;
    void SubmitExtraData(SDKSubmitExtraDataArgs args) override;
    void Pay(SDKPayArgs args) override;
    bool IsSupportExit() override;
    void Bind() override;
    void CustomerService() override;
    void Relation(const std::string& type) override;
    void Cancellation() override;
    bool IsCDKey() override;
    void CDKey(const std::string& cdkey, const std::string& serverID, const std::string& roleID) override;
    void LoginPanel_Btn1() override;
    void LoginPanel_Btn2() override;
    void CustomEvent(int32_t type, const std::string& param) override;

    // The payment's log line (the 22 values in the SDK's own wording).
    static std::string PayLogLine(const SDKPayArgs& args);

    const char* TypeName() const override { return "AndroidProxy"; }
};

}  // namespace SDK
