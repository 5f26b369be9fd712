// Lua bindings of the SDK's value records (made with New, every field by name), the answer
// kinds and the channel enumeration.
#include "platform/lua/LuaDescriber.h"
#include "sdk/MessageDef.h"
#include "sdk/SDKInitArgs.h"
#include "sdk/SDKPayArgs.h"
#include "sdk/SDKSubmitExtraDataArgs.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

void RegisterSdkArgsBindings(lua::State& state) {
    lua::BindDescribed<SDKPayArgs>(state);
    lua::BindDescribed<SDKSubmitExtraDataArgs>(state);
    lua::BindDescribed<SDKInitArgs>(state);
    lua::BindDescribed<MessageDef>(state);
}

}  // namespace SDK
