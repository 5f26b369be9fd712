/*
 * Looks the mesh renderer up on the object at each call rather than caching it, and adds one on
 * waking if none is there.
 */
#include "platform/engine/SkeletonAnimation.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace engine {

std::shared_ptr<MeshRenderer> SkeletonAnimation::meshRenderer() const { return GetComponent<MeshRenderer>(); }

void SkeletonAnimation::Awake() {
    // A renderer already present is kept, along with its tint and material.
    if (gameObject() && !meshRenderer()) gameObject()->AddComponent<MeshRenderer>();
}

void SkeletonAnimation::RegisterComponentType() {
    ComponentRegistry::Register<SkeletonAnimation>();
}

}  // namespace engine
