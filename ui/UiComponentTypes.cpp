#include "ui/UiComponentTypes.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "ui/ChangeTweenValue.h"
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
namespace {

using engine::ComponentRegistry;
using engine::Value;

template <class T>
bool SetInt(int& field, const Value& v) {
    if (!v.IsNumber()) return false;
    field = static_cast<int>(v.AsDouble());
    return true;
}
template <class T>
bool SetFloat(float& field, const Value& v) {
    if (!v.IsNumber()) return false;
    field = static_cast<float>(v.AsDouble());
    return true;
}

// The event and world cameras the UI converts points through, so screens and scripts can make them.
}  // namespace

void RegisterUiComponentTypes() {
    ComponentRegistry::Register<LoopList>();
    ComponentRegistry::Register<JoyStick>("JoyStick");
    ComponentRegistry::Register<RadarChart>("RadarChart");
    ComponentRegistry::Register<PolygonImage>("PolygonImage");
    ComponentRegistry::Register<MeshImage>("MeshImage");
    ComponentRegistry::Register<PlayFlyAnim>("PlayFlyAnim")
        .Field("tweenSequeue",
               [](PlayFlyAnim& p, const Value& v) {
                   std::string where;
                   if (ChangeTweenValue::Read(v, p.tweenSequeue, &where)) return true;
                   engine::Debug::LogError("PlayFlyAnim.tweenSequeue: " + where);
                   return false;
               },
               [](const PlayFlyAnim& p) { return ChangeTweenValue::Write(p.tweenSequeue); })
        .Field("isPlayAudio", [](PlayFlyAnim& p, const Value& v) { p.isPlayAudio = v.AsBool(); return v.IsBool(); },
               [](const PlayFlyAnim& p) { return Value(p.isPlayAudio); })
        .Field("isHaveCloseBtn", [](PlayFlyAnim& p, const Value& v) { p.isHaveCloseBtn = v.AsBool(); return v.IsBool(); },
               [](const PlayFlyAnim& p) { return Value(p.isHaveCloseBtn); })
        .Field("isPlayOnOpen", [](PlayFlyAnim& p, const Value& v) { p.isPlayOnOpen = v.AsBool(); return v.IsBool(); },
               [](const PlayFlyAnim& p) { return Value(p.isPlayOnOpen); });
    ComponentRegistry::Register<TextHelper>("TextHelper");
    ComponentRegistry::Register<ImageHelper>("ImageHelper");
    ComponentRegistry::Register<CheckInputLength>("CheckInputLength")
        .Field("CHARACTER_LIMIT",
               [](CheckInputLength& c, const Value& v) { return SetInt<CheckInputLength>(c.CHARACTER_LIMIT, v); },
               [](const CheckInputLength& c) { return Value(c.CHARACTER_LIMIT); });
    ComponentRegistry::Register<LanguageText>("LanguageText");
    ComponentRegistry::Register<LongPressButton>("LongPressButton");
    ComponentRegistry::Register<MyScrollRect>("MyScrollRect");
    ComponentRegistry::Register<UUICenterOnChild>("UUICenterOnChild");
    ComponentRegistry::Register<CanvasScalerAdapter>("CanvasScalerAdapter");
    ComponentRegistry::Register<UIDepthAdapter>("UIDepthAdapter")
        .Field("offset", [](UIDepthAdapter& a, const Value& v) { return SetInt<UIDepthAdapter>(a.offset, v); },
               [](const UIDepthAdapter& a) { return Value(a.offset); });
    ComponentRegistry::Register<UIEffect>("UIEffect");
    ComponentRegistry::Register<SortLayer>("SortLayer")
        .Field("LayerOrder", [](SortLayer& s, const Value& v) { return SetInt<SortLayer>(s.LayerOrder, v); },
               [](const SortLayer& s) { return Value(s.LayerOrder); });
    ComponentRegistry::Register<MaskParticle>("MaskParticle");
    ComponentRegistry::Register<ParticleScaler>("ParticleScaler");
    ComponentRegistry::Register<UITweenSpring>("UITweenSpring");
}

}  // namespace GameLogic
