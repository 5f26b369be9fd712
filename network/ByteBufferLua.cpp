// Lua binding of GameLogic.ByteBuffer, whole to the scripts (its members: ByteBuffer::Describe).
#include "network/ByteBuffer.h"
#include "network/NetworkBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterByteBufferBindings(lua::State& state) { lua::BindDescribed<ByteBuffer>(state); }

}  // namespace GameLogic
