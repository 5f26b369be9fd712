#pragma once
// The root of a UI tree: its render mode and sorting order decide which UI is on top when the
// event system hit-tests the pointer. A nested canvas takes its own sorting order only with
// overrideSorting. Nothing is rendered. Main thread only.

#include "platform/engine/Behaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool v) { overrideSorting_ = v; }
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float f) { scaleFactor_ = f > 0 ? f : scaleFactor_; }

    // True when no ancestor carries a Canvas.
    bool isRootCanvas() const;
    // The outermost canvas above (this one when it is the root).
    Canvas* rootCanvas() const;
    // The order the event system sorts by: own order for a root or an overriding canvas,
    // else the order of the nearest canvas above that decides.
    int effectiveSortingOrder() const;

    const char* TypeName() const override { return "Canvas"; }

protected:
    void Awake() override;

private:
    Canvas* ParentCanvas() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

}  // namespace engine
