#pragma once
// Device and app facts and the clipboard, from the Java class
// com.ambertide.androidutils.AndroidDeviceInfo. Created on first Instance(), which connects to
// the Java object; a Java failure then leaves the singleton unset and reaches the caller.
// The seven guarded getters (brand, model, system version, screen ratio, operator, network
// type, local address) log a failure at error level and return ""; the others throw
// android::JavaException. Main thread only.

#include <cstdint>
#include <string>

#include "app/LuaArgs.h"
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

    // A Java failure of an unguarded getter is a script error.
    static void Describe(auto& d) {
        using D = AndroidDeviceInfo;
        d.Class("SDK.AndroidDeviceInfo", "Device and application facts and the clipboard, from the Java side");
        d.StaticReadOnly("Instance", "the one device information object", [] { return GameLogic::Shared(D::Instance()); });
        d.Method("DeviceInit", "reads the Java device object and the running activity", &D::DeviceInit);
        d.Method("GetDeviceBrand", "the device's brand", &D::GetDeviceBrand);
        d.Method("GetDeviceModel", "the device's model", &D::GetDeviceModel);
        d.Method("GetSystemVersion", "the system's version", &D::GetSystemVersion);
        d.Method("GetScreenRatio", "the screen's aspect ratio", &D::GetScreenRatio);
        d.Method("GetOperatorName", "the mobile operator's name", &D::GetOperatorName);
        d.Method("GetNetworkType", "the kind of network in use", &D::GetNetworkType);
        d.Method("GetLocalIpAddress", "the device's local IP address", &D::GetLocalIpAddress);
        d.Method("GetDeviceID", "the device's id", &D::GetDeviceID);
        d.Method("GetIMEICode", "the device's IMEI", &D::GetIMEICode);
        d.Method("GetAppName", "the application's name", &D::GetAppName);
        d.Method("GetVersionName", "the application's version name", &D::GetVersionName);
        d.Method("GetVersionCode", "the application's version code", &D::GetVersionCode);
        d.Method("GetPackageName", "the application's package name", &D::GetPackageName);
        d.Method("SetCopyValue", "puts a text on the clipboard", &D::SetCopyValue);
        d.Method("GetPastValue", "the clipboard's text", &D::GetPastValue);
    }

private:
    friend class GameCore::Singleton<AndroidDeviceInfo>;
    AndroidDeviceInfo();
    std::string Guarded(const char* method, bool withActivity);
};

}  // namespace SDK
