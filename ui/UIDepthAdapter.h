#pragma once
// Keeps an object's own canvas drawn just above (or below) a target canvas: its sorting order
// follows the target's plus an offset. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
class GraphicRaycaster;
}  // namespace engine

namespace GameLogic {

class UIDepthAdapter : public engine::Behaviour {
public:
    std::shared_ptr<engine::Canvas> targetCanvas;
    int offset = 0;
    std::shared_ptr<engine::Canvas> canvas;
    std::shared_ptr<engine::GraphicRaycaster> graphicRaycaster;

    const char* TypeName() const override { return "UIDepthAdapter"; }

    static void Describe(auto& d) {
        using A = UIDepthAdapter;
        d.Class("GameLogic.UIDepthAdapter", "Keeps an object's own canvas drawn at a target canvas's order plus an offset",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("targetCanvas", "the canvas followed; the parent's when none is set", &A::targetCanvas);
        d.Configured("offset", "added to the target's sorting order", &A::offset);
        d.ReadOnly("canvas", "the object's own canvas", &A::canvas);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace GameLogic
