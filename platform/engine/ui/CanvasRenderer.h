#pragma once
// What a UI element hands to its canvas to draw: a mesh, a material with a texture, and a
// colour. Only state. Main thread only.

#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class CanvasRenderer : public Component {
public:
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    void SetMaterial(std::shared_ptr<Material> material, std::shared_ptr<Object> texture) {
        material_ = std::move(material);
        texture_ = std::move(texture);
    }
    void SetColor(Color c) { color_ = c; }
    void Clear() {
        mesh_ = nullptr;
        material_ = nullptr;
        texture_ = nullptr;
        ++clears_;
    }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    const std::shared_ptr<Material>& material() const { return material_; }
    const std::shared_ptr<Object>& texture() const { return texture_; }
    Color color() const { return color_; }
    int clearCount() const { return clears_; }
    const char* TypeName() const override { return "CanvasRenderer"; }

    // The mesh and material stay C++ only: scripts have no mesh or material class to give.
    static void Describe(auto& d) {
        d.Class("engine.CanvasRenderer", "What a UI element hands its canvas to draw", BaseClass<Component>);
        d.Configured("color", "tint of the drawn mesh", &CanvasRenderer::color, &CanvasRenderer::SetColor);
        d.Method("Clear", "drops the mesh, material and texture", &CanvasRenderer::Clear);
        d.ReadOnly("clearCount", "how often Clear ran", &CanvasRenderer::clearCount);
    }

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Object> texture_;
    Color color_ = Color::white();
    int clears_ = 0;
};

}  // namespace engine
