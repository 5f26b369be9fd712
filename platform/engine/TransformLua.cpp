// Lua binding of Transform.
#include "platform/engine/Transform.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Binds the hierarchy and the local and world placement of Transform for Lua. Placement values are
// registered as getter and setter pairs, whereas parent, root and childCount have only a getter,
// so scripts change the hierarchy through SetParent and the sibling methods. World setters convert
// through the current parent, so after SetParent a script's world values are resolved against the
// new one.
void RegisterTransformBindings(lua::State& state) {
    // SetParent needs two lambdas because a member pointer does not carry default arguments; the
    // one-argument form thus gets worldPositionStays as true.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Transform, Component>("Transform")
        .AddProperty("parent", &Transform::parent)
        .AddMethod("SetParent", [](Transform& t, Transform* parent) { return t.SetParent(parent); },
                   [](Transform& t, Transform* parent, bool stays) { return t.SetParent(parent, stays); })
        .AddProperty("childCount", &Transform::childCount)
        .AddMethod("GetChild", &Transform::GetChild)
        .AddMethod("Find", &Transform::Find)
        .AddProperty("root", &Transform::root)
        .AddMethod("GetSiblingIndex", &Transform::GetSiblingIndex)
        .AddMethod("SetSiblingIndex", &Transform::SetSiblingIndex)
        .AddMethod("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .AddMethod("SetAsLastSibling", &Transform::SetAsLastSibling)
        .AddProperty("localPosition", &Transform::localPosition, &Transform::set_localPosition)
        .AddProperty("localRotation", &Transform::localRotation, &Transform::set_localRotation)
        .AddProperty("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
        .AddProperty("localScale", &Transform::localScale, &Transform::set_localScale)
        .AddProperty("position", &Transform::position, &Transform::set_position)
        .AddProperty("rotation", &Transform::rotation, &Transform::set_rotation)
        .AddProperty("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
        .AddMethod("Translate", &Transform::Translate)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
