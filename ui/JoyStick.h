#pragma once
// An on-screen stick. Another component drags the knob; this one listens to the same drag,
// keeps the knob inside the base's circle, turns its offset into a unit direction with a dead
// zone of one unit per axis, and reports begin, every-frame move and end to the registered
// handlers. Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
}

struct JoyStickArgs {
    engine::Vector3 dir;  // unit direction of the knob's offset, or zero

    static void Describe(auto& d) {
        d.Class("GameLogic.JoyStickArgs", "What a stick handler hears: the knob's direction");
        d.Field("dir", "unit direction of the knob's offset, or zero", &JoyStickArgs::dir);
    }
};

using JoyStickHandler = std::function<void(engine::Object* sender, const JoyStickArgs& args)>;

class JoyStick : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    using HandlerRef = std::shared_ptr<JoyStickHandler>;

    std::shared_ptr<engine::GameObject> viewPivot;  // the base rectangle
    std::shared_ptr<engine::GameObject> pot;        // the knob rectangle
    float radius = 0;
    engine::Vector3 offset;
    bool hasMoving = false;

    // The stick created last (null when none is alive).
    static JoyStick* Inst();
    // Adds / removes each handler that is not null; a handler is known by its reference.
    void RigisterJoyStickHandler(const HandlerRef& begin, const HandlerRef& move, const HandlerRef& end);
    void UnRigisterJoyStickHandler(const HandlerRef& begin, const HandlerRef& move, const HandlerRef& end);
    // The handler standing for a script function f(sender, args) on this stick: the same
    // function always gives the same handler, so a script removes what it added. Null for a
    // null function, and (with `create` false) for one never seen.
    HandlerRef ScriptHandler(const engine::CallablePtr& f, bool create);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // The unit direction of v, or zero for a (near) zero vector.
    static engine::Vector3 Direction(engine::Vector3 v);

    const char* TypeName() const override { return "JoyStick"; }
    ~JoyStick() override;

    static void Describe(auto& d) {
        using J = JoyStick;
        d.Class("GameLogic.JoyStick", "An on-screen stick reporting begin, every-frame move and end with the knob's direction",
                engine::BaseClass<engine::Behaviour>);
        d.StaticFunction("Inst", "the stick created last (nil when none is alive)", [] { return JoyStick::Inst(); });
        d.Field("radius", "circle the knob is kept in; half the base's width when enabled", &J::radius);
        d.Field("offset", "the knob's offset after the dead zone", &J::offset);
        d.Field("hasMoving", "a drag is in progress", &J::hasMoving);
        d.Configured("viewPivot", "the stick's base rectangle", &J::viewPivot);
        d.Configured("pot", "the knob rectangle", &J::pot);
        d.Method("RigisterJoyStickHandler", "adds the begin, move and end functions f(sender, args) that are not nil",
                 [](JoyStick& s, engine::CallablePtr begin, engine::CallablePtr move, engine::CallablePtr end) {
                     s.RigisterJoyStickHandler(s.ScriptHandler(begin, true), s.ScriptHandler(move, true),
                                               s.ScriptHandler(end, true));
                 });
        d.Method("UnRigisterJoyStickHandler", "removes the functions added before (nil ones are skipped)",
                 [](JoyStick& s, engine::CallablePtr begin, engine::CallablePtr move, engine::CallablePtr end) {
                     s.UnRigisterJoyStickHandler(s.ScriptHandler(begin, false), s.ScriptHandler(move, false),
                                                 s.ScriptHandler(end, false));
                 });
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Raise(const std::vector<HandlerRef>& handlers);
    std::vector<HandlerRef> moveHandler, beginHandler, endHandler;
    std::vector<std::pair<engine::CallablePtr, HandlerRef>> scriptHandlers_;
};
