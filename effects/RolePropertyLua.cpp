// Lua binding of RoleProperty.
#include "effects/RoleProperty.h"

#include <stdexcept>

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Exposes the statistics to scripts, with uid as a writable field. GetNames hands over a copy of
// the list, so changing the result leaves the component's order intact.
void RegisterRolePropertyBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<RoleProperty, engine::Behaviour>("RoleProperty")
        .AddField("uid", &RoleProperty::uid)
        .AddMethod("AddProperty", &RoleProperty::AddProperty)
        .AddMethod("SetValue", &RoleProperty::SetValue)
        // A name not present is an error in the calling script.
        .AddMethod("GetValue", [](const RoleProperty& r, const std::string& name) {
            const auto value = r.GetValue(name);
            // The C++ getter's empty optional becomes an exception here, so scripts should check
            // GetNames when a name may be absent.
            if (!value) throw std::runtime_error("RoleProperty.GetValue: no property named '" + name + "'");
            return *value;
        })
        .AddMethod("GetNames", [](const RoleProperty& r) { return r.GetNames(); })
        .AddStaticFunction("NameOf", [](int id) { return RoleProperty::NameOf(id); })
        .EndClass();
}

}  // namespace Corvane
