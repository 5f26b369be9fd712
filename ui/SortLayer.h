#pragma once
// Sets the draw order of an object: in UI mode through a canvas of its own (attached when
// missing) or its canvases, otherwise through its renderers; re-applied when LayerOrder
// changes. Main thread only.

#include "platform/engine/Behaviour.h"

class SortLayer : public engine::Behaviour {
public:
    int _lastOrder = 0;
    bool IsUI = true;
    bool IsSetAllChild = false;
    int LayerOrder = 0;
    bool isAddCanvas = false;

    void ResetSortLayer(int iorder);
    const char* TypeName() const override { return "SortLayer"; }

protected:
    void Start() override { ResetSortLayer(LayerOrder); }
    void Update() override;

private:
    void ApplyToCanvases();
    void ApplyToRenderers();
};
