#pragma once
// What draws a 3D or effect object: its material, its place in the draw order (sorting
// order within its sorting layer) and the box it covers: the local box of what it draws, and
// that box carried into world space by the object's transform. A trail renderer can be cleared; a mesh renderer may carry
// per-renderer property overrides (a property block). Only state. Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Material.h"

namespace engine {

class Renderer : public Component {
public:
    bool enabled = true;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    std::shared_ptr<Material> sharedMaterial;
    // Overrides written through a property block, read back the same way.
    std::shared_ptr<Material> propertyBlock;
    // The extent of what is drawn, in the object's own space (a mesh's box).
    Bounds localBounds;

    virtual Bounds LocalBounds() const { return localBounds; }
    // The world box around the local box's eight corners as the object's transform places them.
    Bounds bounds() const;

    // The renderer's own material: made from the shared one on first use, as the engine does.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }

    const char* TypeName() const override { return "Renderer"; }

    static void Describe(auto& d) {
        using R = Renderer;
        d.Class("engine.Renderer", "What draws an object: its draw order and the box it covers", BaseClass<Component>);
        d.Configured("enabled", "whether it draws", &R::enabled);
        d.Configured("sortingOrder", "place in the draw order within its sorting layer", &R::sortingOrder);
        d.Field("localBounds", "the box of what it draws, in the object's own space", &R::localBounds);
        // Prefabs have always written the local box under this name while scripts read the
        // world box; Instantiate's copy of localBounds (after this, by name) keeps the local box.
        d.Configured(
            "bounds", "the world box around the local box; writing sets the local box", &R::bounds,
            [](R& r, const Bounds& local) { r.localBounds = local; });
    }

private:
    std::shared_ptr<Material> ownMaterial_;
};

class MeshRenderer : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }

    static void Describe(auto& d) {
        d.Class("engine.MeshRenderer", "A renderer drawing a mesh", BaseClass<Renderer>);
    }
};

class TrailRenderer : public Renderer {
public:
    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }
    const char* TypeName() const override { return "TrailRenderer"; }

private:
    int clearCount_ = 0;
};

}  // namespace engine
