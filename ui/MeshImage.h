#pragma once
// Draws a given mesh (its vertices scaled by 100), the configured default one, or a 100 x 100
// quad in the UI through the object's canvas renderer, with a plain white texture.
// Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "ui/MeshValue.h"

namespace engine {
class CanvasRenderer;
}  // namespace engine

class MeshImage : public engine::Behaviour {
public:
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    engine::Color color = engine::Color::white();
    std::shared_ptr<engine::Mesh> defMesh;
    std::shared_ptr<engine::CanvasRenderer> myRender;

    // Gives the renderer the mesh, material and colour now.
    void setRender();
    // The quad drawn when no mesh is configured.
    static std::shared_ptr<engine::Mesh> DefaultQuad();

    const char* TypeName() const override { return "MeshImage"; }

    static void Describe(auto& d) {
        using M = MeshImage;
        d.Class("MeshImage", "Draws a mesh, a configured default one or a 100 x 100 quad in the UI",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("mesh", "the mesh drawn, its vertices scaled by 100", &M::mesh);
        d.Configured("material", "the material drawn with (the UI default when none)", &M::material);
        d.Configured("color", "the tint", &M::color);
        d.Configured("defMesh", "the mesh drawn as it is when no mesh is set", &M::defMesh);
        d.Method("setRender", "gives the renderer the mesh, material and colour now", &M::setRender);
        d.StaticFunction("DefaultQuad", "a new copy of the quad drawn when no mesh is configured", &M::DefaultQuad);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
