/*
 * Enters the UI component classes in the engine's ComponentRegistry, one template call per class.
 * The class is given only as a template argument, so its header must be included above, and a new
 * component needs both an include and a line in the list.
 */
#include "ui/UiComponentTypes.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/CanvasScalerAdapter.h"
#include "ui/CheckInputLength.h"
#include "ui/ImageHelper.h"
#include "ui/JoyStick.h"
#include "ui/LanguageText.h"
#include "ui/LongPressButton.h"
#include "ui/LoopList.h"
#include "ui/MaskParticle.h"
#include "ui/MeshImage.h"
#include "ui/MyScrollRect.h"
#include "ui/ParticleScaler.h"
#include "ui/PlayFlyAnim.h"
#include "ui/PolygonImage.h"
#include "ui/RadarChart.h"
#include "ui/SortLayer.h"
#include "ui/TextHelper.h"
#include "ui/UIDepthAdapter.h"
#include "ui/UIEffect.h"
#include "ui/UITweenSpring.h"
#include "ui/UUICenterOnChild.h"

namespace GameLogic {

// RegisterUiLibrary runs this before it adds the Lua bindings, so the types are already entered
// when those are set up.
void RegisterUiComponentTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LoopList>();
    ComponentRegistry::Register<JoyStick>();
    // RadarChart and PolygonImage are global classes while UIDepthAdapter and UIEffect belong to
    // GameLogic; unqualified names reach both from inside this namespace, but a GameLogic class of
    // the same name would hide the global one.
    ComponentRegistry::Register<RadarChart>();
    ComponentRegistry::Register<PolygonImage>();
    ComponentRegistry::Register<MeshImage>();
    ComponentRegistry::Register<PlayFlyAnim>();
    ComponentRegistry::Register<TextHelper>();
    ComponentRegistry::Register<ImageHelper>();
    ComponentRegistry::Register<CheckInputLength>();
    ComponentRegistry::Register<LanguageText>();
    ComponentRegistry::Register<LongPressButton>();
    ComponentRegistry::Register<MyScrollRect>();
    ComponentRegistry::Register<UUICenterOnChild>();
    ComponentRegistry::Register<CanvasScalerAdapter>();
    // UIDepthAdapter and UIEffect describe themselves with the GameLogic. prefix, while their
    // TypeName gives the bare name.
    ComponentRegistry::Register<UIDepthAdapter>();
    ComponentRegistry::Register<UIEffect>();
    ComponentRegistry::Register<SortLayer>();
    ComponentRegistry::Register<MaskParticle>();
    ComponentRegistry::Register<ParticleScaler>();
    ComponentRegistry::Register<UITweenSpring>();
}

}  // namespace GameLogic
