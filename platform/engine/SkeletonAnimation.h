#pragma once
// A skeletal 2D animation placed in the world: the skeleton is drawn through the mesh renderer
// on its object, so its tint and material live there (per-renderer overrides go into the
// renderer's property block). Only that state is modelled; no bones are posed headless. A
// mesh renderer is attached when the animation awakes on an object without one, as the
// runtime needs one to draw. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class MeshRenderer;

class SkeletonAnimation : public Behaviour {
public:
    // The renderer the skeleton draws through; null once it was removed.
    std::shared_ptr<MeshRenderer> meshRenderer() const;

    const char* TypeName() const override { return "SkeletonAnimation"; }

    static void Describe(auto& d) {
        d.Class("engine.SkeletonAnimation", "A skeletal 2D animation drawn through its object's mesh renderer",
                BaseClass<Behaviour>);
    }
    // Makes the type (and the mesh renderer it draws through) known to prefabs and object copies
    // by name.
    static void RegisterComponentType();

protected:
    void Awake() override;
};

}  // namespace engine
