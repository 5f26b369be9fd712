#pragma once
// The simulated Android side: the running activity with the publisher SDK's methods, the
// payment class, the device-information and notch classes and the clipboard, with the
// signatures the framework calls. SDK methods answer later from the side's own thread through
// the bridge's send-message (on the SDK manager's object), as the profile says; the payment
// class answers to the object and method the request names. Arguments are checked against
// each method's signature: a call that does not match fails like a Java NoSuchMethodError.
//
// Threads: the JavaRuntime calls on the main thread (the bridge's contract); answers run on
// the side's own thread. WaitIdle from any thread.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/AnswerScheduler.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/HostDeviceFacts.h"
#include "platform/android/JavaRuntime.h"

namespace android {

class SimulatedAndroid final : public JavaRuntime {
public:
    static constexpr const char* ACTIVITY_CLASS = "com.marlin.player.GameActivity";
    static constexpr const char* PAY_CLASS = "com.merrow.kqt.AppPaySDK";
    static constexpr const char* PAY_INIT_METHOD = "InitPay";
    static constexpr const char* DEVICE_INFO_CLASS = "com.ambertide.androidutils.AndroidDeviceInfo";
    static constexpr const char* NOTCH_CLASS = "com.ambertide.androidutils.NotchScreenUtil";
    // Where the SDK's answers go: the SDK manager's scene object.
    static constexpr const char* SDK_OBJECT = "SDK.SDKManager";

    // Device facts from `host` where it has them (when the profile allows), else the profile's.
    explicit SimulatedAndroid(DeviceProfile profile, HostDeviceFacts host = HostDeviceFacts());

    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue Call(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field) override;

    // Blocks until every answer sent so far has been handed to the bridge.
    void WaitIdle() { scheduler_.WaitIdle(); }
    // The Java methods called so far, as "Class.method" (tests read the contract back).
    std::vector<std::string> CallsMade() const;
    const DeviceProfile::DeviceFacts& Facts() const { return facts_; }

private:
    JavaValue CallActivity(const std::string& method, const std::vector<JavaValue>& args);
    JavaValue CallPayClass(const std::string& method, const std::vector<JavaValue>& args);
    JavaValue CallDeviceInfo(const std::string& method, const std::vector<JavaValue>& args);
    JavaValue CallNotch(const std::string& method, const std::vector<JavaValue>& args);
    void SendSdkAnswers(const std::string& method, const std::string& orderId);
    void Record(const std::string& className, const std::string& method);

    DeviceProfile profile_;
    DeviceProfile::DeviceFacts facts_;  // main thread (Java calls) only, like clipboard
    JavaObject activity_{ACTIVITY_CLASS, 1};
    JavaObject deviceInfo_{DEVICE_INFO_CLASS, 2};
    JavaObject notch_{NOTCH_CLASS, 3};
    mutable std::mutex callsMutex_;  // guards: calls_
    std::vector<std::string> calls_;
    AnswerScheduler scheduler_;  // last: its thread stops before the rest goes
};

}  // namespace android
