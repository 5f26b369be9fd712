// Lua binding of Color.
#include "platform/engine/Color.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// The four channels are writable fields. The named colours are static properties whose getters
// build a new value on each read, so changing a colour obtained from white does not alter what the
// next read of white gives.
void RegisterColorBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Color>("Color")
        .SetToString([](const Color& v) { return lua::ValueText("Color", {v.r, v.g, v.b, v.a}); })
        .AddFactory([](std::optional<float> r, std::optional<float> g, std::optional<float> bl, std::optional<float> a) {
            // A missing colour channel becomes 0 but a missing alpha becomes 1, as in the C++
            // default: passing only r = 1 gives opaque red.
            return std::make_shared<Color>(r.value_or(0), g.value_or(0), bl.value_or(0), a.value_or(1));
        })
        .AddField("r", &Color::r)
        .AddField("g", &Color::g)
        .AddField("b", &Color::b)
        .AddField("a", &Color::a)
        .AddStaticProperty("white", [] { return Color::white(); })
        .AddStaticProperty("black", [] { return Color::black(); })
        .AddStaticProperty("clear", [] { return Color::clear(); })
        .AddStaticProperty("red", [] { return Color::red(); })
        .AddStaticProperty("green", [] { return Color::green(); })
        .AddStaticProperty("blue", [] { return Color::blue(); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
