/*
 * Pushes one order number to canvases or to renderers. ResetSortLayer does the work for Start and
 * again for Update when LayerOrder has been edited, choosing the branch by IsUI. isAddCanvas
 * records that the canvas was attached here, so renderer mode leaves a canvas the object already
 * had.
 */
#include "ui/SortLayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"

void SortLayer::ResetSortLayer(int iorder) {
    // Setting both fields keeps Update quiet until the next edit. A change of IsUI or
    // IsSetAllChild alone is not noticed and needs a call to this method.
    LayerOrder = _lastOrder = iorder;
    if (IsUI) ApplyToCanvases();
    else ApplyToRenderers();
}

void SortLayer::ApplyToCanvases() {
    engine::GameObject* go = gameObject();
    if (!go->GetComponent<engine::Canvas>()) {
        auto canvas = go->AddComponent<engine::Canvas>();
        canvas->set_overrideSorting(true);
        canvas->set_sortingOrder(LayerOrder);
        if (!go->GetComponent<engine::GraphicRaycaster>()) go->AddComponent<engine::GraphicRaycaster>();
        isAddCanvas = true;
        return;
    }
    if (IsSetAllChild) {
        for (const auto& c : go->GetComponentsInChildren<engine::Canvas>(true)) c->set_sortingOrder(LayerOrder);
    } else {
        go->GetComponent<engine::Canvas>()->set_sortingOrder(LayerOrder);
    }
}

void SortLayer::ApplyToRenderers() {
    engine::GameObject* go = gameObject();
    if (isAddCanvas) {
        // The raycaster goes first because it depends on the canvas.
        if (auto raycaster = go->GetComponent<engine::GraphicRaycaster>()) engine::Object::DestroyImmediate(raycaster);
        if (auto canvas = go->GetComponent<engine::Canvas>()) engine::Object::DestroyImmediate(canvas);
        isAddCanvas = false;
    }
    if (IsSetAllChild) {
        for (const auto& r : go->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = LayerOrder;
    } else if (auto r = go->GetComponent<engine::Renderer>()) {
        r->sortingOrder = LayerOrder;
    }
}

void SortLayer::Update() {
    if (LayerOrder != _lastOrder) ResetSortLayer(LayerOrder);
}
