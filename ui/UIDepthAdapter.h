#pragma once
// Keeps an object's own canvas drawn just above (or below) a target canvas: its sorting order
// follows the target's plus an offset. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"

namespace engine {
class Canvas;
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

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace GameLogic
