// Lua bindings of SpeakManager (its members: SpeakManager::Describe): the event names
// (constants) and the service identity.
#include "platform/lua/LuaDescriber.h"
#include "sdk/SdkBindingsLua.h"
#include "sdk/SpeakManager.h"

namespace SDK {

void RegisterSpeakManagerBindings(lua::State& state) { lua::BindDescribed<GameLogic::SpeakManager>(state); }

}  // namespace SDK
