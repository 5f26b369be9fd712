// Lua binding of Text.
#include "platform/engine/ui/Text.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/Binder.h"

namespace engine {

// Text has no setters, so these are bound as plain fields and a write from Lua changes the member
// directly. Font, alignment and line spacing are not bound here.
void RegisterTextBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Text, Graphic>("Text")
        .AddField("text", &Text::text)
        .AddField("fontSize", &Text::fontSize)
        .AddField("supportRichText", &Text::supportRichText)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
