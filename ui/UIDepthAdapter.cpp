/*
 * Awake secures a canvas and raycaster on the object, Start finds a target canvas if none was
 * assigned, and Update follows it each frame: target order 10 with offset 2 gives 12.
 */
#include "ui/UIDepthAdapter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"

namespace GameLogic {

void UIDepthAdapter::Awake() {
    canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<engine::Canvas>();
    graphicRaycaster = gameObject()->GetComponent<engine::GraphicRaycaster>();
    if (!graphicRaycaster) graphicRaycaster = gameObject()->AddComponent<engine::GraphicRaycaster>();
}

void UIDepthAdapter::Start() {
    engine::Transform* parent = gameObject()->transform()->parent();
    // The search starts at the parent, since from here it would find the object's own canvas
    // first.
    if (!targetCanvas && parent) targetCanvas = parent->gameObject()->GetComponentInParent<engine::Canvas>();
}

void UIDepthAdapter::Update() {
    if (!canvas || !targetCanvas || targetCanvas->IsDestroyed()) return;
    const int wanted = targetCanvas->sortingOrder() + offset;
    canvas->set_overrideSorting(true);
    if (canvas->sortingOrder() != wanted) canvas->set_sortingOrder(wanted);
}

}  // namespace GameLogic
