#pragma once
// An on-screen stick. Another component drags the knob; this one listens to the same drag,
// keeps the knob inside the base's circle, turns its offset into a unit direction with a dead
// zone of one unit per axis, and reports begin, every-frame move and end to the registered
// handlers. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
}

struct JoyStickArgs {
    engine::Vector3 dir;  // unit direction of the knob's offset, or zero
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

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // The unit direction of v, or zero for a (near) zero vector.
    static engine::Vector3 Direction(engine::Vector3 v);

    const char* TypeName() const override { return "JoyStick"; }
    ~JoyStick() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Raise(const std::vector<HandlerRef>& handlers);
    std::vector<HandlerRef> moveHandler, beginHandler, endHandler;
};
