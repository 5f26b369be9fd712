/*
 * Gives each object an instance id at construction and filters destroy requests before handing
 * them to Engine. Ids count up from 1 through an atomic counter.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
int NextInstanceId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()) {}
Object::Object(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}

}  // namespace engine

// Destruction belongs to the frame loop; these entry points only route there.
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

void Object::Destroy(const std::shared_ptr<Object>& object, double delay) {
    if (!object || object->IsDestroyed()) return;
    // Checked before the Component branch, so a refused Transform is neither flagged nor queued.
    if (dynamic_cast<Transform*>(object.get())) {
        Debug::LogError("Destroying the Transform component is not permitted; destroy the GameObject instead");
        return;
    }
    // Only undelayed requests set the pending flag, which drops repeats. A delayed request leaves
    // it clear, so a later undelayed one for the same object still gets queued.
    if (delay <= 0) {
        if (auto* go = dynamic_cast<GameObject*>(object.get())) {
            if (go->pendingDestroy_) return;
            go->pendingDestroy_ = true;
        } else if (auto* c = dynamic_cast<Component*>(object.get())) {
            if (c->pendingDestroy_) return;
            c->pendingDestroy_ = true;
        }
    }
    Engine::QueueDestroy(object, delay);
}

void Object::DestroyImmediate(const std::shared_ptr<Object>& object) { Engine::DestroyNow(object); }

}  // namespace engine
