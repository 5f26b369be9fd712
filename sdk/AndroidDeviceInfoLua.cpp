// Lua bindings of AndroidDeviceInfo (its members: AndroidDeviceInfo::Describe).
#include "platform/lua/LuaDescriber.h"
#include "sdk/AndroidDeviceInfo.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

void RegisterAndroidDeviceInfoBindings(lua::State& state) { lua::BindDescribed<AndroidDeviceInfo>(state); }

}  // namespace SDK
