#pragma once
// Device and app facts and the clipboard, from the Java class
// com.ambertide.androidutils.AndroidDeviceInfo. Created on first Instance(), which connects to
// the Java object; a Java failure then leaves the singleton unset and reaches the caller.
// The seven guarded getters (brand, model, system version, screen ratio, operator, network
// type, local address) log a failure at error level and return ""; the others throw
// android::JavaException. Main thread only.

#include <cstdint>
#include <string>

#include "app/Singleton.h"
#include "platform/android/JavaObject.h"

namespace SDK {

class AndroidDeviceInfo : public GameCore::Singleton<AndroidDeviceInfo> {
public:
    static constexpr const char* JAVA_CLASS = "com.ambertide.androidutils.AndroidDeviceInfo";

    void DeviceInit();
    std::string GetDeviceBrand();
    std::string GetDeviceModel();
    std::string GetSystemVersion();
    std::string GetScreenRatio();
    std::string GetOperatorName();
    std::string GetNetworkType();
    std::string GetLocalIpAddress();
    std::string GetDeviceID();
    std::string GetIMEICode();
    std::string GetAppName();
    std::string GetVersionName();
    int32_t GetVersionCode();
    std::string GetPackageName();
    void SetCopyValue(const std::string& str);
    std::string GetPastValue();

    android::JavaObject jo;       // the Java device-information object
    android::JavaObject context;  // the running activity

private:
    friend class GameCore::Singleton<AndroidDeviceInfo>;
    AndroidDeviceInfo();
    std::string Guarded(const char* method, bool withActivity);
};

}  // namespace SDK
