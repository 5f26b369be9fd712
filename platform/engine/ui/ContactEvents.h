#pragma once
// Raises contacts between two colliders, as a physics step would: both sides' contact
// handlers hear about the other (a trigger notice gets the other collider, a collision notice
// a record naming the other collider). Ignored, returning false, when a collider is null,
// destroyed, disabled, on an inactive object, or both are the same one. Trigger notices need
// at least one trigger; collisions need two solid colliders. As in the engine, handlers hear
// contacts even while their behaviour is disabled. Main thread only.

#include <memory>

#include "platform/engine/Vector3.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Collider;
class Collider2D;

class ContactEvents {
public:
    static bool RaiseTriggerEnter(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b);
    static bool RaiseTriggerExit(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b);
    static bool RaiseTriggerStay(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b);
    static bool RaiseCollisionEnter(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                                    Vector3 relativeVelocity = {});
    static bool RaiseCollisionExit(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                                   Vector3 relativeVelocity = {});
    static bool RaiseCollisionStay(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                                   Vector3 relativeVelocity = {});

    static bool RaiseTriggerEnter2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b);
    static bool RaiseTriggerExit2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b);
    static bool RaiseTriggerStay2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b);
    static bool RaiseCollisionEnter2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b);
    static bool RaiseCollisionExit2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b);
    static bool RaiseCollisionStay2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b);

    // Scripts raise collisions without a relative velocity.
    static void Describe(auto& d) {
        d.Class("engine.ContactEvents", "Raises contacts between two colliders, as a physics step would");
        d.StaticFunction("RaiseTriggerEnter", "both colliders hear a trigger enter", &ContactEvents::RaiseTriggerEnter);
        d.StaticFunction("RaiseTriggerExit", "both colliders hear a trigger exit", &ContactEvents::RaiseTriggerExit);
        d.StaticFunction("RaiseTriggerStay", "both colliders hear a trigger stay", &ContactEvents::RaiseTriggerStay);
        d.StaticFunction("RaiseCollisionEnter", "both colliders hear a collision enter",
                         [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
                             return ContactEvents::RaiseCollisionEnter(a, o);
                         });
        d.StaticFunction("RaiseCollisionExit", "both colliders hear a collision exit",
                         [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
                             return ContactEvents::RaiseCollisionExit(a, o);
                         });
        d.StaticFunction("RaiseCollisionStay", "both colliders hear a collision stay",
                         [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
                             return ContactEvents::RaiseCollisionStay(a, o);
                         });
    }
};

}  // namespace engine
