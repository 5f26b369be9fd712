/*
 * Enters the effects' components in the engine's component registry, after describing two classes
 * that it does not register as components. The full class headers are needed because these
 * template calls work on the complete types, whose own Describe lists the settings.
 */
#include "effects/EffectsComponentTypes.h"

#include "effects/AniEvent.h"
#include "effects/AnimationCurveContainer.h"
#include "effects/AnimatorEventHandler.h"
#include "effects/CameraTween.h"
#include "effects/CreateDepthMap.h"
#include "effects/Delay.h"
#include "effects/DelayPlayFrame.h"
#include "effects/FaceControl.h"
#include "effects/FrameAnimation.h"
#include "effects/ImageAnimation.h"
#include "effects/MsgEvent.h"
#include "effects/RandomPlantAni.h"
#include "effects/RoleProperty.h"
#include "effects/ShadowMap.h"
#include "effects/ShadowProjector.h"
#include "effects/SpriteRendererAnimation.h"
#include "effects/UVMove.h"
#include "effects/UVScroll.h"
#include "effects/Wind.h"
#include "platform/engine/CatalogDescriber.h"
#include "platform/engine/ComponentRegistry.h"

namespace Corvane {

void RegisterEffectsComponentTypes() {
    using engine::ComponentRegistry;
    // The clock's and the events' enumerations first: the sprite displays' loopType and
    // playOrder, and the events' type, are read by value name.
    engine::DescribeClass<FrameAnimation>();
    engine::DescribeClass<MsgEvent>();
    ComponentRegistry::Register<ImageAnimation>();
    ComponentRegistry::Register<SpriteRendererAnimation>();
    // Of this component's described members only depthMapShader is configurable; its two cameras
    // are plain fields, filled at start.
    ComponentRegistry::Register<CreateDepthMap>();
    ComponentRegistry::Register<ShadowMap>();
    ComponentRegistry::Register<ShadowProjector>();
    ComponentRegistry::Register<AnimationCurveContainer>();
    // The handler's "events" setting takes a whole AnimatorEventDatas, converted from a list by
    // its ContentValue, so the table is no component and has no line here. An event without "type"
    // becomes Msg, value 2.
    ComponentRegistry::Register<AnimatorEventHandler>();
    ComponentRegistry::Register<AniEvent>();
    ComponentRegistry::Register<RoleProperty>();
    ComponentRegistry::Register<Delay>();
    ComponentRegistry::Register<DelayPlayFrame>();
    ComponentRegistry::Register<UVScroll>();
    ComponentRegistry::Register<UVMove>();
    ComponentRegistry::Register<Wind>();
    ComponentRegistry::Register<CameraTween>();
    // Content must spell the key mouthEamotionRepeat exactly as Describe does; renaming it there
    // would break prefabs that use it.
    ComponentRegistry::Register<FaceControl>();
    ComponentRegistry::Register<RandomPlantAni>();
}

}  // namespace Corvane
