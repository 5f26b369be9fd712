// The SDK bridge's bindings in one call.
#include "sdk/SdkBindingsLua.h"

namespace SDK {

void RegisterSdkLibrary(lua::State& state) {
    RegisterSdkArgsBindings(state);
    RegisterSDKManagerBindings(state);
    RegisterAndroidDeviceInfoBindings(state);
    RegisterPhoneManagerBindings(state);
    RegisterSpeakManagerBindings(state);
}

}  // namespace SDK
