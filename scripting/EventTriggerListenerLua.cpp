// Lua bindings of EventTriggerListener (contact and pointer callbacks as fields), and its
// registration as a component for prefabs.
#include "scripting/EventTriggerListener.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

// Makes two independent registrations under the same name: the component registry entry takes no
// Lua state, while the class binding goes into the given state.
void RegisterEventTriggerListenerBindings(lua::State& state) {
    // The string equals what TypeName() returns, so change the two together.
    engine::ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
    using L = EventTriggerListener;
    // The temporary Binder lives until the end of this statement, so the whole chain must stay one
    // expression. Scripts can then write GameLogic.EventTriggerListener.Get(go).onPointerClick =
    // function(obj, data) ... end. All 23 delegates of the class are listed; a new one stays out
    // of reach of scripts until it gets its own line here. The On... handlers are not bound, so
    // scripts assign callbacks rather than call the overrides.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<L, engine::Behaviour>("EventTriggerListener")
        .AddStaticFunction("Get", [](engine::GameObject* go) { return L::Get(go); })
        .AddStaticFunction("GetWithNil", [](engine::GameObject* go) { return L::GetWithNil(go); })
        .AddCallbackField("onTriggerEnter", &L::onTriggerEnter)
        .AddCallbackField("onTriggerExit", &L::onTriggerExit)
        .AddCallbackField("onTriggerStay", &L::onTriggerStay)
        .AddCallbackField("onCollisionEnter", &L::onCollisionEnter)
        .AddCallbackField("onCollisionExit", &L::onCollisionExit)
        .AddCallbackField("onCollisionStay", &L::onCollisionStay)
        .AddCallbackField("onPointerEnter", &L::onPointerEnter)
        .AddCallbackField("onPointerExit", &L::onPointerExit)
        .AddCallbackField("onPointerDown", &L::onPointerDown)
        .AddCallbackField("onPointerUp", &L::onPointerUp)
        .AddCallbackField("onPointerClick", &L::onPointerClick)
        .AddCallbackField("onInitializePotentialDrag", &L::onInitializePotentialDrag)
        .AddCallbackField("onBeginDrag", &L::onBeginDrag)
        .AddCallbackField("onDrag", &L::onDrag)
        .AddCallbackField("onEndDrag", &L::onEndDrag)
        .AddCallbackField("onDrop", &L::onDrop)
        .AddCallbackField("onScroll", &L::onScroll)
        .AddCallbackField("onUpdateSelected", &L::onUpdateSelected)
        .AddCallbackField("onSelect", &L::onSelect)
        .AddCallbackField("onDeselect", &L::onDeselect)
        .AddCallbackField("onSubmit", &L::onSubmit)
        .AddCallbackField("onCancel", &L::onCancel)
        .AddCallbackField("onMove", &L::onMove)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
