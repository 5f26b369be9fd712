// Lua bindings of SDKManager (its members: SDKManager::Describe): every public operation, the
// seven callback fields (assignable lists of functions) and IsInit (read-only).
#include "platform/lua/LuaDescriber.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

void RegisterSDKManagerBindings(lua::State& state) { lua::BindDescribed<SDKManager>(state); }

}  // namespace SDK
