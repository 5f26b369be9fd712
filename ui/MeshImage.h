#pragma once
// Draws a given mesh (its vertices scaled by 100), the configured default one, or a 100 x 100
// quad in the UI through the object's canvas renderer, with a plain white texture.
// Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace engine {
class CanvasRenderer;
class Material;
class Mesh;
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

protected:
    void OnEnable() override;
    void OnDisable() override;
};
