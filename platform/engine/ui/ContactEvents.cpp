/*
 * Delivers a contact between two colliders to the handlers on both objects. Each public method
 * only fixes the phase and calls one of four helpers, for triggers or collisions in 3D or 2D. The
 * helper checks the pair, then tells a's object about b and afterwards b's object about a. The
 * returned bool says that the pair was accepted, not that a handler was found.
 */
#include "platform/engine/ui/ContactEvents.h"

#include <vector>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/Collider2D.h"
#include "platform/engine/ui/Collision.h"
#include "platform/engine/ui/Collision2D.h"
#include "platform/engine/ui/IContactHandler.h"

namespace engine {

namespace {

enum class Phase { Enter, Exit, Stay };

template <class C>
bool Usable(const std::shared_ptr<C>& c) {
    // The order matters: IsAlive screens out null and destroyed colliders before the pointer is
    // dereferenced, and the owner is tested for null before its own state is read.
    return IsAlive(c) && c->enabled && c->gameObject() && !c->gameObject()->IsDestroyed() &&
           c->gameObject()->activeInHierarchy();
}

// Calls fn on every contact handler of the collider's object (a copy of the list, since a
// handler may add or remove components).
template <class C, class Fn>
void ForEachHandler(const std::shared_ptr<C>& collider, Fn fn) {
    std::vector<std::shared_ptr<Component>> components = collider->gameObject()->components();
    for (const auto& c : components) {
        // The copied list still holds a component that an earlier handler destroyed, so it has to
        // be skipped here.
        if (c->IsDestroyed()) continue;
        // Components of any type may listen; the cast picks out those implementing
        // IContactHandler. Each call has its own guard, so a handler that throws does not keep the
        // later ones from hearing the contact.
        if (auto* handler = dynamic_cast<IContactHandler*>(c.get()))
            GuardedCall("contact handler", [&] { fn(*handler); });
    }
}

template <class C>
bool CanTrigger(const std::shared_ptr<C>& a, const std::shared_ptr<C>& b) {
    // Both Usable checks must stay ahead of the isTrigger reads, since either pointer may be null.
    // One trigger is enough: a trigger meeting a solid collider counts here.
    return Usable(a) && Usable(b) && a != b && (a->isTrigger || b->isTrigger);
}

// The counterpart of CanTrigger: for two usable, distinct colliders exactly one of the two holds,
// so a pair qualifies either for trigger notices or for collision notices.
template <class C>
bool CanCollide(const std::shared_ptr<C>& a, const std::shared_ptr<C>& b) {
    return Usable(a) && Usable(b) && a != b && !a->isTrigger && !b->isTrigger;
}

bool Trigger(Phase phase, const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b) {
    if (!CanTrigger(a, b)) return false;
    // The phase is captured by value and the sides are parameters, so the same lambda serves both
    // directions.
    auto notify = [phase](const std::shared_ptr<Collider>& self, const std::shared_ptr<Collider>& other) {
        ForEachHandler(self, [&](IContactHandler& h) {
            switch (phase) {
                case Phase::Enter: h.OnTriggerEnter(*other); break;
                case Phase::Exit: h.OnTriggerExit(*other); break;
                case Phase::Stay: h.OnTriggerStay(*other); break;
            }
        });
    };
    notify(a, b);
    notify(b, a);
    return true;
}

bool Collide(Phase phase, const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b, Vector3 velocity) {
    if (!CanCollide(a, b)) return false;
    auto notify = [phase](const std::shared_ptr<Collider>& self, const std::shared_ptr<Collider>& other, Vector3 v) {
        // Built once per side and handed to every handler of self's object. Its shared pointers
        // keep the other collider and its object in memory while the handlers run.
        Collision record{other, other->gameObject()->SharedFromThis(), v};
        ForEachHandler(self, [&](IContactHandler& h) {
            switch (phase) {
                case Phase::Enter: h.OnCollisionEnter(record); break;
                case Phase::Exit: h.OnCollisionExit(record); break;
                case Phase::Stay: h.OnCollisionStay(record); break;
            }
        });
    };
    notify(a, b, velocity);
    // The second side sees the motion reversed: if a's handlers get (3, 0, 0), b's handlers get
    // (-3, 0, 0).
    notify(b, a, -velocity);
    return true;
}

// Same flow as Trigger with the 2D callbacks. The shared templates take one collider type for both
// sides, so a 2D collider cannot be paired with a 3D one.
bool Trigger2D(Phase phase, const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b) {
    if (!CanTrigger(a, b)) return false;
    auto notify = [phase](const std::shared_ptr<Collider2D>& self, const std::shared_ptr<Collider2D>& other) {
        ForEachHandler(self, [&](IContactHandler& h) {
            switch (phase) {
                case Phase::Enter: h.OnTriggerEnter2D(*other); break;
                case Phase::Exit: h.OnTriggerExit2D(*other); break;
                case Phase::Stay: h.OnTriggerStay2D(*other); break;
            }
        });
    };
    notify(a, b);
    notify(b, a);
    return true;
}

bool Collide2D(Phase phase, const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b) {
    if (!CanCollide(a, b)) return false;
    auto notify = [phase](const std::shared_ptr<Collider2D>& self, const std::shared_ptr<Collider2D>& other) {
        // The 2D methods take no velocity, so relativeVelocity is left value-initialised and there
        // is nothing to negate for the second side.
        Collision2D record{other, other->gameObject()->SharedFromThis(), {}};
        ForEachHandler(self, [&](IContactHandler& h) {
            switch (phase) {
                case Phase::Enter: h.OnCollisionEnter2D(record); break;
                case Phase::Exit: h.OnCollisionExit2D(record); break;
                case Phase::Stay: h.OnCollisionStay2D(record); break;
            }
        });
    };
    notify(a, b);
    notify(b, a);
    return true;
}

}  // namespace

bool ContactEvents::RaiseTriggerEnter(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b) {
    return Trigger(Phase::Enter, a, b);
}
bool ContactEvents::RaiseTriggerExit(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b) {
    return Trigger(Phase::Exit, a, b);
}
bool ContactEvents::RaiseTriggerStay(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b) {
    return Trigger(Phase::Stay, a, b);
}
// The velocity is the one a's handlers receive, so swapping a and b flips the sign each object
// sees as well as the order of the notices.
bool ContactEvents::RaiseCollisionEnter(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                                        Vector3 v) {
    return Collide(Phase::Enter, a, b, v);
}
bool ContactEvents::RaiseCollisionExit(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                                       Vector3 v) {
    return Collide(Phase::Exit, a, b, v);
}
bool ContactEvents::RaiseCollisionStay(const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                                       Vector3 v) {
    return Collide(Phase::Stay, a, b, v);
}
bool ContactEvents::RaiseTriggerEnter2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b) {
    return Trigger2D(Phase::Enter, a, b);
}
bool ContactEvents::RaiseTriggerExit2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b) {
    return Trigger2D(Phase::Exit, a, b);
}
bool ContactEvents::RaiseTriggerStay2D(const std::shared_ptr<Collider2D>& a, const std::shared_ptr<Collider2D>& b) {
    return Trigger2D(Phase::Stay, a, b);
}
bool ContactEvents::RaiseCollisionEnter2D(const std::shared_ptr<Collider2D>& a,
                                          const std::shared_ptr<Collider2D>& b) {
    return Collide2D(Phase::Enter, a, b);
}
bool ContactEvents::RaiseCollisionExit2D(const std::shared_ptr<Collider2D>& a,
                                         const std::shared_ptr<Collider2D>& b) {
    return Collide2D(Phase::Exit, a, b);
}
bool ContactEvents::RaiseCollisionStay2D(const std::shared_ptr<Collider2D>& a,
                                         const std::shared_ptr<Collider2D>& b) {
    return Collide2D(Phase::Stay, a, b);
}

}  // namespace engine
