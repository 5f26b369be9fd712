/*
 * Registers Animator with ComponentRegistry, so that callers need not include its header.
 */
#include "platform/engine/AnimatorComponentType.h"

#include "platform/engine/Animator.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

void RegisterAnimatorComponentType() { ComponentRegistry::Register<Animator>(); }

}  // namespace engine
