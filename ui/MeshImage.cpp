/*
 * Builds what the canvas renderer shows from the public fields. Enabling looks up the renderer
 * once and calls setRender, disabling clears it; after a field changes, setRender has to be called
 * again for the change to show.
 */
#include "ui/MeshImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/CanvasRenderer.h"

std::shared_ptr<engine::Mesh> MeshImage::DefaultQuad() {
    auto quad = std::make_shared<engine::Mesh>();
    // Vertices 1 and 2 form the diagonal that both triangles share.
    quad->vertices = {{50, 50, 0}, {50, -50, 0}, {-50, 50, 0}, {-50, -50, 0}};
    quad->uv = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    quad->triangles = {0, 1, 2, 1, 2, 3};
    return quad;
}

void MeshImage::OnEnable() {
    if (!myRender) myRender = gameObject()->GetComponent<engine::CanvasRenderer>();
    if (myRender) myRender->Clear();
    setRender();
}

void MeshImage::OnDisable() {
    if (myRender) myRender->Clear();
}

void MeshImage::setRender() {
    if (!myRender) return;
    myRender->Clear();
    std::shared_ptr<engine::Mesh> shown;
    if (!mesh && defMesh) {
        shown = defMesh;
    } else if (!mesh) {
        shown = DefaultQuad();
    } else {
        // Scaling goes into a new mesh, so the source keeps its size and repeated calls do not
        // multiply it again.
        shown = std::make_shared<engine::Mesh>();
        for (const auto& v : mesh->vertices) shown->vertices.push_back(v * 100);
        shown->uv = mesh->uv;
        shown->triangles = mesh->triangles;
    }
    myRender->SetMesh(shown);
    myRender->SetMaterial(material ? material : std::make_shared<engine::Material>("UI/Default", "Default UI Material"),
                          engine::Texture2D::whiteTexture());
    myRender->SetColor(color);
}
