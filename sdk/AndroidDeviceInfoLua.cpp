// Lua bindings of AndroidDeviceInfo (a Java failure of an unguarded getter is a script error).
#include "platform/lua/Binder.h"
#include "sdk/AndroidDeviceInfo.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

namespace {

// Wraps the singleton's raw pointer in a shared_ptr whose deleter does nothing. When the last
// script reference goes away the object therefore stays alive; with the default deleter, it would
// be deleted while the singleton still pointed to it.
std::shared_ptr<AndroidDeviceInfo> Unowned(AndroidDeviceInfo* singleton) {
    return std::shared_ptr<AndroidDeviceInfo>(singleton, [](AndroidDeviceInfo*) {});
}

}  // namespace

// Publishes the class to scripts as SDK.AndroidDeviceInfo. The quoted names are what scripts look
// up, so changing one breaks its callers even though the C++ still compiles.
void RegisterAndroidDeviceInfoBindings(lua::State& state) {
    using D = AndroidDeviceInfo;
    // D::Instance() sits inside a lambda, so building this chain does not itself create the
    // singleton or call Java.
    lua::Binder(state)
        .BeginNamespace("SDK")
        .BeginClass<D>("AndroidDeviceInfo")
        .AddStaticProperty("Instance", [] { return Unowned(D::Instance()); })
        .AddMethod("DeviceInit", &D::DeviceInit)
        .AddMethod("GetDeviceBrand", &D::GetDeviceBrand)
        .AddMethod("GetDeviceModel", &D::GetDeviceModel)
        .AddMethod("GetSystemVersion", &D::GetSystemVersion)
        .AddMethod("GetScreenRatio", &D::GetScreenRatio)
        .AddMethod("GetOperatorName", &D::GetOperatorName)
        .AddMethod("GetNetworkType", &D::GetNetworkType)
        .AddMethod("GetLocalIpAddress", &D::GetLocalIpAddress)
        .AddMethod("GetDeviceID", &D::GetDeviceID)
        .AddMethod("GetIMEICode", &D::GetIMEICode)
        .AddMethod("GetAppName", &D::GetAppName)
        .AddMethod("GetVersionName", &D::GetVersionName)
        .AddMethod("GetVersionCode", &D::GetVersionCode)
        .AddMethod("GetPackageName", &D::GetPackageName)
        .AddMethod("SetCopyValue", &D::SetCopyValue)
        .AddMethod("GetPastValue", &D::GetPastValue)
        .EndClass()
        .EndNamespace();
}

}  // namespace SDK
