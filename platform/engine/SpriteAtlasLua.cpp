// Lua binding of SpriteAtlas: its sprites by name.
#include "platform/engine/SpriteAtlas.h"

#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Registers SpriteAtlas with Lua as a class derived from Object, offering sprite lookup by name
// and a sprite count. The lookup lambda spells out its return type so the binder receives a
// std::shared_ptr<Object>.
void RegisterSpriteAtlasBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<SpriteAtlas, Object>("SpriteAtlas")
        .AddMethod("GetSprite",
                   [](const SpriteAtlas& a, const std::string& name) -> std::shared_ptr<Object> { return a.GetSprite(name); })
        .AddProperty("spriteCount", &SpriteAtlas::spriteCount)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
