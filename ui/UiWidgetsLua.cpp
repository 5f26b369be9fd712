// Lua bindings of the UI components scripts drive directly: the slider and text helpers, the
// radar chart, the panel animation, the adapters with script-facing calls.
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/Binder.h"
#include "ui/AsyncImageDownload.h"
#include "ui/CompressManager.h"
#include "ui/ImageDownloadManager.h"
#include "ui/ImageHelper.h"
#include "ui/LanguageText.h"
#include "ui/MaskParticle.h"
#include "ui/MyScrollRect.h"
#include "ui/ParticleScaler.h"
#include "ui/PlayFlyAnim.h"
#include "ui/RadarChart.h"
#include "hotupdate/SliderCtrl.h"
#include "ui/TextHelper.h"
#include "ui/UUICenterOnChild.h"
#include "ui/UIEffect.h"
#include "ui/UiSnapshot.h"
#include "ui/UiBindingsLua.h"

namespace GameLogic {
namespace {

// A script function as a plain action (nil gives none).
std::function<void()> Action(const engine::CallablePtr& f) {
    // An empty function is returned for nil, not a lambda that does nothing, so the receiver can
    // still tell from the function itself whether the script gave a callback.
    if (!f) return nullptr;
    // The lambda takes its own copy of the pointer. The parameter is a reference to the argument
    // of the binding that called Action, and that argument is gone once the binding returns, while
    // the action may be kept and run at the end of an animation. A capture by reference would
    // dangle.
    return [f] {
        // Validity is tested when the action runs and not when it is made, because the script
        // function can lose its validity between the two. The call is then dropped without a
        // message. The empty braces mean the script function receives no arguments.
        if (f->IsValid()) f->Call({});
    };
}

}  // namespace

// Registers everything in one chain of calls, where a BeginClass has to be closed by its EndClass
// before the next one opens. Classes placed before EndNamespace are reached by scripts through
// GameLogic, as in GameLogic.UIEffect, and those after it without that prefix, so moving a class
// across that line changes its name for scripts. The quoted names are what scripts use: a C++
// member can be renamed freely as long as its string stays the same.
void RegisterUiWidgetBindings(lua::State& state) {
    // Plain members are bound by pointer; lambdas stand where a script function must be turned
    // into a C++ callback, an overload must be picked or a static call wrapped. The second
    // template argument of BeginClass names the base class, and UiSnapshot, SetInternetPic and
    // ChangeTween have none. ChangeTween alone has a factory, so a script can create one itself.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ImageDownloadManager, engine::Behaviour>("ImageDownloadManager")
        .AddStaticProperty("Instance", [] { return ImageDownloadManager::Instance(); })
        .AddMethod("SetImage",
                   [](ImageDownloadManager& m, const std::string& url, std::shared_ptr<engine::Image> image, bool self) {
                       // SetImage is called with an Image here and with a GameObject in the next
                       // lambda. Both are registered under one script name and differ in the third
                       // parameter alone, so written-out lambdas settle which C++ call is meant
                       // where a bare member pointer would be ambiguous.
                       m.SetImage(url, image, self);
                   },
                   [](ImageDownloadManager& m, const std::string& url, engine::GameObject* go, bool self) {
                       // The object arrives as a raw pointer, so this binding takes no share in
                       // its lifetime, and it is passed on without a null check here.
                       m.SetImage(url, go, self);
                   })
        .AddMethod("Reset", &ImageDownloadManager::Reset)
        .EndClass()
        .BeginClass<CompressManager, engine::Behaviour>("CompressManager")
        .AddStaticProperty("Instance", [] { return CompressManager::Instance(); })
        .AddMethod("CompressPicture",
                   [](CompressManager& m, int size, std::string source, std::string out, engine::CallablePtr f) {
                       // The strings are already copies owned by this call, so they are moved on.
                       // The inner lambda copies f because the outcome can be reported frames
                       // after this binding has returned.
                       m.CompressPicture(size, std::move(source), std::move(out), [f](bool ok) {
                           // A script may pass nil when the outcome does not matter, so the
                           // pointer is tested before its validity. Action cannot be used here
                           // since it calls without arguments, and this callback has to carry the
                           // success flag.
                           if (f && f->IsValid()) f->Call({engine::Value(ok)});
                       });
                   })
        .EndClass()
        .BeginClass<UIEffect, engine::Behaviour>("UIEffect")
        .AddMethod("SetOffset", &UIEffect::SetOffset)
        .EndClass()
        .BeginClass<ParticleScaler, engine::Behaviour>("ParticleScaler")
        .AddProperty("ScaleMultiplier", &ParticleScaler::ScaleMultiplier, &ParticleScaler::set_ScaleMultiplier)
        .EndClass()
        .EndNamespace()
        .BeginClass<UiSnapshot>("UiSnapshot")
        .AddStaticFunction("Capture", [](const std::string& path) { return UiSnapshot::Capture(path); })
        .EndClass()
        .BeginClass<SetInternetPic>("SetInternetPic")
        .AddStaticFunction("SetInternetPicture", &SetInternetPic::SetInternetPicture)
        .EndClass()
        .BeginClass<TextHelper, engine::Behaviour>("TextHelper")
        .AddMethod("AddNumberText", &TextHelper::AddNumberText)
        .AddMethod("ResetText", &TextHelper::ResetText)
        .AddMethod("Stop_Co", &TextHelper::Stop_Co)
        .EndClass()
        .BeginClass<ImageHelper, engine::Behaviour>("ImageHelper")
        .AddMethod("FillImage", &ImageHelper::FillImage)
        .AddMethod("ResetFillImage", &ImageHelper::ResetFillImage)
        .AddMethod("StopCo", &ImageHelper::StopCo)
        .EndClass()
        .BeginClass<RadarChart, engine::Graphic>("RadarChart")
        .AddMethod("SetEdges", &RadarChart::SetEdges)
        .AddProperty("EdgeCount", &RadarChart::EdgeCount)
        .EndClass()
        .BeginClass<LanguageText, engine::Text>("LanguageText")
        .AddField("LanguageIndex", &LanguageText::LanguageIndex)
        .EndClass()
        .BeginClass<MaskParticle, engine::Behaviour>("MaskParticle")
        .AddMethod("SetMaskRectTr", &MaskParticle::SetMaskRectTr)
        .AddMethod("SetMaskUpdate", &MaskParticle::SetMaskUpdate)
        .EndClass()
        .BeginClass<MyScrollRect, engine::Behaviour>("MyScrollRect")
        .AddField("upperScrollView", &MyScrollRect::upperScrollView)
        .AddField("upperScrollRect", &MyScrollRect::upperScrollRect)
        .AddMethod("SetUp", &MyScrollRect::SetUp)
        .EndClass()
        .BeginClass<UUICenterOnChild, engine::Behaviour>("UUICenterOnChild")
        .AddField("scrollSpeed", &UUICenterOnChild::scrollSpeed)
        .AddField("isDrag", &UUICenterOnChild::isDrag)
        .AddField("AbleToRight", &UUICenterOnChild::AbleToRight)
        .AddField("Timer", &UUICenterOnChild::Timer)
        .AddMethod("ToLeft", &UUICenterOnChild::ToLeft)
        .AddMethod("ToRight", &UUICenterOnChild::ToRight)
        .AddMethod("ShowChangePage", &UUICenterOnChild::ShowChangePage)
        .AddMethod("SetCurrentPageIndex", &UUICenterOnChild::SetCurrentPageIndex)
        .AddMethod("GetCurrentPageIndex", &UUICenterOnChild::GetCurrentPageIndex)
        .AddMethod("GetTotalPages", &UUICenterOnChild::GetTotalPages)
        .AddMethod("BuildPages", &UUICenterOnChild::BuildPages)
        .AddMethod("SetUp", &UUICenterOnChild::SetUp)
        .EndClass()
        .BeginClass<ChangeTween>("ChangeTween")
        .AddFactory([] { return std::make_shared<ChangeTween>(); })
        .AddField("initV3", &ChangeTween::initV3)
        .AddField("initFloat", &ChangeTween::initFloat)
        .AddField("isInit", &ChangeTween::isInit)
        .AddField("changeV3", &ChangeTween::changeV3)
        .AddField("changeFloat", &ChangeTween::changeFloat)
        .AddField("duration", &ChangeTween::duration)
        .AddField("delay", &ChangeTween::delay)
        .AddField("curveType", &ChangeTween::curveType)
        .AddField("changeType", &ChangeTween::changeType)
        .AddField("sequeueType", &ChangeTween::sequeueType)
        .AddField("loop", &ChangeTween::loop)
        .AddField("loopType", &ChangeTween::loopType)
        .AddField("targetObj", &ChangeTween::targetObj)
        .EndClass()
        .BeginClass<PlayFlyAnim, engine::Behaviour>("PlayFlyAnim")
        .AddMethod("PlayAnim", [](PlayFlyAnim& p, bool voice, engine::CallablePtr f) { p.PlayAnim(voice, Action(f)); })
        .AddMethod("PlayHideAnim", [](PlayFlyAnim& p, engine::CallablePtr f) { p.PlayHideAnim(Action(f)); })
        .AddMethod("AddOrRemoveMask", &PlayFlyAnim::AddOrRemoveMask)
        .AddMethod("Reset", &PlayFlyAnim::Reset)
        .AddMethod("LastFrame", &PlayFlyAnim::LastFrame)
        .AddField("isPlayAudio", &PlayFlyAnim::isPlayAudio)
        .AddField("isHaveCloseBtn", &PlayFlyAnim::isHaveCloseBtn)
        .AddField("isPlayOnOpen", &PlayFlyAnim::isPlayOnOpen)
        // Read as a table of copies of the steps; a script changes steps by writing a list back.
        .AddField("tweenSequeue", &PlayFlyAnim::tweenSequeue)
        .EndClass();
}

}  // namespace GameLogic
