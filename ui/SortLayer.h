#pragma once
// Sets the draw order of an object: in UI mode through a canvas of its own (attached when
// missing) or its canvases, otherwise through its renderers; re-applied when LayerOrder
// changes. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

class SortLayer : public engine::Behaviour {
public:
    int _lastOrder = 0;
    bool IsUI = true;
    bool IsSetAllChild = false;
    int LayerOrder = 0;
    bool isAddCanvas = false;

    void ResetSortLayer(int iorder);
    const char* TypeName() const override { return "SortLayer"; }

    static void Describe(auto& d) {
        using S = SortLayer;
        d.Class("SortLayer", "Sets an object's draw order through its canvases or its renderers",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("IsUI", "through a canvas (attached when missing) rather than the renderers", &S::IsUI);
        d.Configured("IsSetAllChild", "the descendants' canvases or renderers too", &S::IsSetAllChild);
        d.Configured("LayerOrder", "the draw order; re-applied when it changes", &S::LayerOrder);
        d.ReadOnly("_lastOrder", "the order applied last", &S::_lastOrder);
        d.ReadOnly("isAddCanvas", "a canvas was attached by this component", &S::isAddCanvas);
        d.Method("ResetSortLayer", "applies this order now", &S::ResetSortLayer);
    }

protected:
    void Start() override { ResetSortLayer(LayerOrder); }
    void Update() override;

private:
    void ApplyToCanvases();
    void ApplyToRenderers();
};
