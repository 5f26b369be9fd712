/*
 * Reads device and app facts and reaches the clipboard through static methods of one Java class.
 * The constructor has to run first, since it stores the activity that some of those calls pass on.
 * Guarded is the shared path of the getters that turn a failure into a logged error and an empty
 * string; the remaining calls let the exception through.
 */
#include "sdk/AndroidDeviceInfo.h"

#include <exception>

#include "platform/android/JavaBridge.h"
#include "platform/engine/Debug.h"

namespace SDK {

using android::JavaBridge;

// The activity is fetched first because Init receives it, and jo is fetched before Init because
// Init is called on it. Nothing is caught here, so an exception from any of the three steps ends
// the construction.
AndroidDeviceInfo::AndroidDeviceInfo() {
    context = JavaBridge::CurrentActivity();
    jo = JavaBridge::CallStaticAs<android::JavaObject>(JAVA_CLASS, "instance");
    JavaBridge::Call(jo, "Init", {context});
}

void AndroidDeviceInfo::DeviceInit() { engine::Debug::Log("设备信息初始化"); }

// The method text is both the Java method name and the label in the error log. An empty result can
// mean a failed call or an empty Java answer; only the log tells them apart.
std::string AndroidDeviceInfo::Guarded(const char* method, bool withActivity) {
    try {
        std::vector<android::JavaValue> args;
        if (withActivity) args.emplace_back(context);
        return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, method, std::move(args));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidDeviceInfo.") + method + ": " + e.what());
        return {};
    }
}

std::string AndroidDeviceInfo::GetDeviceBrand() { return Guarded("GetDeviceBrand", false); }
std::string AndroidDeviceInfo::GetDeviceModel() { return Guarded("GetDeviceModel", false); }
std::string AndroidDeviceInfo::GetSystemVersion() { return Guarded("GetSystemVersion", false); }
std::string AndroidDeviceInfo::GetScreenRatio() { return Guarded("GetScreenRatio", true); }
std::string AndroidDeviceInfo::GetOperatorName() { return Guarded("GetOperatorName", true); }
std::string AndroidDeviceInfo::GetNetworkType() { return Guarded("GetNetworkType", true); }
std::string AndroidDeviceInfo::GetLocalIpAddress() { return Guarded("GetLocalIpAddress", true); }

std::string AndroidDeviceInfo::GetDeviceID() { return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, "GetDeviceID"); }
std::string AndroidDeviceInfo::GetIMEICode() { return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, "GetIMEICode"); }
// Java method names are case-sensitive, so the lower-case "get" here and the upper-case "Get"
// above must stay as they are.
std::string AndroidDeviceInfo::GetAppName() { return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, "getAppName"); }
std::string AndroidDeviceInfo::GetVersionName() {
    return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, "getVersionName");
}
int32_t AndroidDeviceInfo::GetVersionCode() { return JavaBridge::CallStaticAs<int32_t>(JAVA_CLASS, "getVersionCode"); }
std::string AndroidDeviceInfo::GetPackageName() {
    return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, "getPackageName");
}
void AndroidDeviceInfo::SetCopyValue(const std::string& str) { JavaBridge::CallStatic(JAVA_CLASS, "CopyToClipBoard", {str}); }
std::string AndroidDeviceInfo::GetPastValue() {
    return JavaBridge::CallStaticAs<std::string>(JAVA_CLASS, "PasteFromClipBoard", {context});
}

}  // namespace SDK
