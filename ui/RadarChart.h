#pragma once
// A filled radar chart: spoke i points at (i x 360/n + 90) degrees, its corner at
// weight[i] x R from the pivot (R = half the smaller side). The mesh is one wedge per spoke;
// a point hits the chart when it lies in a wedge, edges included. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
class Camera;
class Mesh;
}  // namespace engine

class RadarChart : public engine::Graphic {
public:
    std::vector<float> m_Weights;

    int EdgeCount() const { return static_cast<int>(m_Weights.size()); }
    const std::vector<float>& Weights() const { return m_Weights; }
    void SetEdges(const std::vector<float>& weights) { m_Weights = weights; }

    // Rebuilds the chart's geometry into `mesh` (fewer than 3 weights: the plain rectangle).
    void OnPopulateMesh(engine::Mesh& mesh) const;
    // Corner of spoke i in local coordinates relative to the pivot.
    engine::Vector2 Corner(int i) const;
    // Whether a screen point (pixels) lands on the filled area; camera may be null (overlay).
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
    // The point-in-wedge test of the hit test, in local coordinates.
    bool ContainsLocal(engine::Vector2 p) const;
    static bool InTriangle(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b, engine::Vector2 p);

    const char* TypeName() const override { return "RadarChart"; }

    static void Describe(auto& d) {
        using R = RadarChart;
        d.Class("RadarChart", "A filled radar chart whose spoke lengths are its weights", engine::BaseClass<engine::Graphic>);
        d.Configured("m_Weights", "relative length (0..1 of the radius) of each spoke", &R::m_Weights);
        d.Method("SetEdges", "replaces every weight; the chart redraws on its next rebuild", &R::SetEdges);
        d.ReadOnly("EdgeCount", "number of weights", &R::EdgeCount);
        d.ReadOnly("Weights", "the weights", &R::Weights);
    }
};
