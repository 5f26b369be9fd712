#include "platform/engine/SkeletonAnimation.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace engine {

std::shared_ptr<MeshRenderer> SkeletonAnimation::meshRenderer() const { return GetComponent<MeshRenderer>(); }

void SkeletonAnimation::Awake() {
    if (gameObject() && !meshRenderer()) gameObject()->AddComponent<MeshRenderer>();
}

void SkeletonAnimation::RegisterComponentType() {
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    // The renderer a skeleton draws through, so objects carrying one can be described and copied.
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("sortingOrder",
               [](MeshRenderer& r, const Value& v) {
                   if (!v.IsNumber()) return false;
                   r.sortingOrder = static_cast<int>(v.AsDouble());
                   return true;
               },
               [](const MeshRenderer& r) { return Value(r.sortingOrder); });
}

}  // namespace engine
