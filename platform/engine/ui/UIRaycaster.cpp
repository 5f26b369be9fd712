#include "platform/engine/ui/UIRaycaster.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Walk {
    Vector2 point;
    int index = 0;
    std::vector<RaycastResult> hits;
};

// What the ancestors decide for the subtree below them.
struct Context {
    Canvas* canvas = nullptr;  // nearest enabled canvas, null outside any
    bool blocked = false;      // a canvas group above stops raycasts
};

Context Enter(GameObject& object, Context context) {
    for (const auto& c : object.components()) {
        if (auto canvas = std::dynamic_pointer_cast<Canvas>(c)) {
            // A disabled canvas hides its subtree until a nested enabled one takes over.
            context.canvas = canvas->enabled() ? canvas.get() : nullptr;
        } else if (auto group = std::dynamic_pointer_cast<CanvasGroup>(c); group && group->enabled()) {
            // Inherited blocking is lifted before the group's own flag is applied, so a group that
            // ignores its parents but does not block raycasts still leaves its subtree unhittable.
            if (group->ignoreParentGroups) context.blocked = false;
            if (!group->blocksRaycasts) context.blocked = true;
        }
    }
    return context;
}

void Visit(GameObject& object, Context context, Walk& walk) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) return;
    context = Enter(object, context);
    int order = walk.index++;
    if (context.canvas && !context.blocked) {
        for (const auto& c : object.components()) {
            auto graphic = std::dynamic_pointer_cast<Graphic>(c);
            if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            RectTransform* rt = graphic->rectTransform();
            if (!rt || !rt->screenRect().Contains(walk.point.x, walk.point.y)) continue;
            // Canvases here are laid out in screen pixels: no event camera.
            if (!graphic->IsRaycastLocationValid(walk.point, nullptr)) continue;
            walk.hits.push_back({object.SharedFromThis(), graphic.get(),
                                 context.canvas->effectiveSortingOrder(), order, walk.point});
            break;  // one hit per object
        }
    }
    for (const auto& child : object.transform()->childObjects()) Visit(*child, context, walk);
}

}  // namespace

std::vector<RaycastResult> UIRaycaster::RaycastAll(Vector2 screenPosition) {
    Walk walk;
    walk.point = screenPosition;
    for (const auto& root : SceneManager::GetRootObjects())
        if (root) Visit(*root, Context{}, walk);
    // Hits with sorting orders 0, 3, 0 and indexes 1, 2, 4 come out as indexes 2, 4, 1.
    std::stable_sort(walk.hits.begin(), walk.hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.hierarchyIndex > b.hierarchyIndex;
    });
    return walk.hits;
}

}  // namespace engine
