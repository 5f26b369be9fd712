// Lua bindings of PhoneManager (its members: PhoneManager::Describe).
#include "platform/lua/LuaDescriber.h"
#include "sdk/PhoneManager.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

void RegisterPhoneManagerBindings(lua::State& state) { lua::BindDescribed<GameLogic::PhoneManager>(state); }

}  // namespace SDK
