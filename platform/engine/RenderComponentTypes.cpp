/*
 * Adds four component classes to ComponentRegistry in one call, so code that calls the function
 * needs none of their concrete headers.
 */
#include "platform/engine/RenderComponentTypes.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Projector.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponentTypes() {
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<Projector>();
    ComponentRegistry::Register<Camera>();
}

}  // namespace engine
