#pragma once
// Puts the effect renderers below an object in the draw order of their canvas: distinct
// sorting orders become consecutive ranks just above the canvas (plus an offset), renderers
// that shared an order keep sharing one. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {
class Canvas;
class Renderer;
}  // namespace engine

namespace GameLogic {

class UIEffect : public engine::Behaviour {
public:
    int offset = 0;
    void SetOffset(int value) { offset = value; }
    const std::vector<std::shared_ptr<engine::Renderer>>& renderers() const { return renderers_; }
    // Gives each renderer its order now (what every frame does).
    void Apply();

    const char* TypeName() const override { return "UIEffect"; }

    static void Describe(auto& d) {
        d.Class("GameLogic.UIEffect", "Puts the effect renderers below an object just above their canvas in draw order",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("offset", "added to every renderer's order", &UIEffect::offset);
        d.Method("SetOffset", "sets offset", &UIEffect::SetOffset);
    }

protected:
    void Awake() override;
    void Update() override { Apply(); }

private:
    engine::Canvas* FindCanvas();
    std::shared_ptr<engine::Canvas> canvas_;
    std::vector<std::shared_ptr<engine::Renderer>> renderers_;
};

}  // namespace GameLogic
