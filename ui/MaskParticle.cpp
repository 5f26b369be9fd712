/*
 * Keeps the clip bounds in a group of materials equal to a rectangle's world corners. Setting the
 * mask or enabling the component runs Collect, which walks the descendants, switches their
 * materials and remembers them; Update then rewrites the bounds in those remembered materials
 * while isUpdate is set. Renderers added later are not reached until Collect runs again.
 */
#include "ui/MaskParticle.h"

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

std::array<engine::Vector3, 4> MaskParticle::WorldCorners(engine::GameObject& rectObject) {
    const engine::Rect r = engine::RectTransform::Ensure(&rectObject)->rect();
    engine::Transform* t = rectObject.transform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}), t->TransformPoint({r.x + r.width, r.y, 0})};
}

void MaskParticle::SetMaskRectTr(const std::shared_ptr<engine::GameObject>& rect) {
    maskRectTr = rect;
    Collect();
}

// Corners 0 and 2 are diagonal opposites, so they serve as minimum and maximum as long as the
// rectangle is not rotated or mirrored in world space.
void MaskParticle::WriteClip(engine::Material& m) const {
    m.SetFloat("_MinX", clipRange[0].x);
    m.SetFloat("_MinY", clipRange[0].y);
    m.SetFloat("_MaxX", clipRange[2].x);
    m.SetFloat("_MaxY", clipRange[2].y);
}

void MaskParticle::Collect() {
    if (!maskRectTr || maskRectTr->IsDestroyed()) return;
    clipRange = WorldCorners(*maskRectTr);
    // Depth first over the descendants, not the object itself.
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        for (int i = 0; i < t->childCount(); ++i) {
            engine::Transform* child = t->GetChild(i);
            if (auto r = child->gameObject()->GetComponent<engine::Renderer>(); r && r->sharedMaterial) {
                // The shared material is changed, so other renderers using the same one are
                // clipped too.
                auto m = r->sharedMaterial;
                if (m->shaderName() != kShader) m->set_shaderName(kShader);
                WriteClip(*m);
                materials.push_back(m);  // a material met again is listed again
            }
            visit(child);
        }
    };
    visit(gameObject()->transform());
}

void MaskParticle::Update() {
    if (!isUpdate || !maskRectTr || maskRectTr->IsDestroyed()) return;
    clipRange = WorldCorners(*maskRectTr);
    for (const auto& m : materials) WriteClip(*m);
}
