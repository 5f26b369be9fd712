#pragma once
// The root of a UI tree: its render mode and sorting order decide which UI is on top when the
// event system hit-tests the pointer. A nested canvas takes its own sorting order only with
// overrideSorting. Nothing is rendered. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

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

    static void Describe(auto& d) {
        d.Class("engine.Canvas", "The root of a UI tree and its place in the drawing and hit-test order",
                BaseClass<Behaviour>);
        d.Enumeration("RenderMode", "where the canvas is placed",
                      Values<RenderMode>{{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                         {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                         {"WorldSpace", RenderMode::WorldSpace}});
        d.Configured("renderMode", "where the canvas is placed", &Canvas::renderMode, &Canvas::set_renderMode);
        d.Configured("sortingOrder", "higher orders are on top", &Canvas::sortingOrder, &Canvas::set_sortingOrder);
        d.Configured("overrideSorting", "a nested canvas takes its own sorting order", &Canvas::overrideSorting,
                     &Canvas::set_overrideSorting);
        d.Configured("scaleFactor", "scale of the UI; values of 0 or less are ignored", &Canvas::scaleFactor,
                     &Canvas::set_scaleFactor);
        d.ReadOnly("isRootCanvas", "no ancestor carries a canvas", &Canvas::isRootCanvas);
        d.ReadOnly("rootCanvas", "the outermost canvas above (this one for a root)", &Canvas::rootCanvas);
        d.ReadOnly("effectiveSortingOrder", "the order the hit test sorts by", &Canvas::effectiveSortingOrder);
    }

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
