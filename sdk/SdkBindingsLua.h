#pragma once
// The Lua bindings of the SDK bridge and device services, each defined beside its class in
// <Class>Lua.cpp and built into sdk_lua; the composition root adds them to the binding registry.

namespace lua {
class State;
}

namespace SDK {

void RegisterSDKManagerBindings(lua::State& state);
void RegisterSdkArgsBindings(lua::State& state);
void RegisterAndroidDeviceInfoBindings(lua::State& state);
void RegisterPhoneManagerBindings(lua::State& state);
void RegisterSpeakManagerBindings(lua::State& state);

// All of the above.
void RegisterSdkLibrary(lua::State& state);

}  // namespace SDK
