/*
 * Cuts renderers below this object to a UI rectangle by writing its world bounds into their
 * materials. Collect walks the hierarchy, switches shaders and fills the materials list; Update
 * rewrites the bounds from that list without walking again. Both refresh clipRange first, because
 * WriteClip reads it.
 */
#include "ui/MaskParticle.h"

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

// A local rect at (-50, -20) sized 100 by 40 gives (-50, -20), (-50, 20), (50, 20), (50, -20)
// before the transform.
std::array<engine::Vector3, 4> MaskParticle::WorldCorners(const engine::RectTransform& rect) {
    const engine::Rect r = rect.rect();
    engine::Transform* t = rect.transform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}), t->TransformPoint({r.x + r.width, r.y, 0})};
}

bool MaskParticle::HasLiveRect() const {
    // A rectangle removed from its object has no transform to place its corners.
    return engine::IsAlive(maskRectTr) && engine::IsAlive(maskRectTr->gameObject());
}

void MaskParticle::SetMaskRectTr(const std::shared_ptr<engine::RectTransform>& rect) {
    maskRectTr = rect;
    Collect();
}

void MaskParticle::WriteClip(engine::Material& m) const {
    // Corners 0 and 2 are diagonal opposites, so these two supply all four bounds.
    m.SetFloat("_MinX", clipRange[0].x);
    m.SetFloat("_MinY", clipRange[0].y);
    m.SetFloat("_MaxX", clipRange[2].x);
    m.SetFloat("_MaxY", clipRange[2].y);
}

void MaskParticle::Collect() {
    if (!HasLiveRect()) return;
    clipRange = WorldCorners(*maskRectTr);
    // Depth first over the descendants, not the object itself.
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        for (int i = 0; i < t->childCount(); ++i) {
            engine::Transform* child = t->GetChild(i);
            // The shared material itself is edited, so other renderers using it change too.
            if (auto r = child->gameObject()->GetComponent<engine::Renderer>(); r && r->sharedMaterial) {
                auto m = r->sharedMaterial;
                if (m->shaderName() != kShader) m->set_shaderName(kShader);
                WriteClip(*m);
                materials.push_back(m);  // a material met again is listed again
            }
            // Descends even when the child has no renderer, so effects under plain grouping nodes
            // are reached.
            visit(child);
        }
    };
    visit(gameObject()->transform());
}

void MaskParticle::Update() {
    if (!isUpdate || !HasLiveRect()) return;
    clipRange = WorldCorners(*maskRectTr);
    for (const auto& m : materials) WriteClip(*m);
}
