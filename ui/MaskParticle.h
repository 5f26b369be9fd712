#pragma once
// Clips the particles below an object to a UI rectangle: their materials switch to the masked
// additive shader and get the rectangle's world bounds as four floats, refreshed every frame
// when asked. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
class Material;
}  // namespace engine

class MaskParticle : public engine::Behaviour {
public:
    static constexpr const char* kShader = "Custom/MaskAdditive";
    bool isUpdate = false;
    // The clipping rectangle; the particles below this object are cut to it.
    std::shared_ptr<engine::RectTransform> maskRectTr;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector3, 4> clipRange{};
    std::vector<std::shared_ptr<engine::Material>> materials;

    // Stores the rectangle and clips to it at once; null or a destroyed one leaves the
    // materials as they are.
    void SetMaskRectTr(const std::shared_ptr<engine::RectTransform>& rect);
    void SetMaskUpdate(bool update) { isUpdate = update; }
    // The four world corners of a UI rectangle in the order above.
    static std::array<engine::Vector3, 4> WorldCorners(const engine::RectTransform& rect);

    const char* TypeName() const override { return "MaskParticle"; }

    static void Describe(auto& d) {
        using M = MaskParticle;
        d.Class("MaskParticle", "Clips the particles below an object to a UI rectangle", engine::BaseClass<engine::Behaviour>);
        d.Configured("isUpdate", "the clip follows the rectangle every frame", &M::isUpdate);
        d.Configured("maskRectTr", "the clipping rectangle", &M::maskRectTr);
        d.Method("SetMaskRectTr", "clips to this rectangle, switching the particles' materials to the masked shader",
                 &M::SetMaskRectTr);
        d.Method("SetMaskUpdate", "sets isUpdate", &M::SetMaskUpdate);
    }

protected:
    void OnEnable() override { Collect(); }
    void Update() override;

private:
    bool HasLiveRect() const;
    void Collect();
    void WriteClip(engine::Material& m) const;
};
