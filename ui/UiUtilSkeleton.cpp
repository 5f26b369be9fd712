// Util's helpers for skeletal animations: the tint in the mesh renderer's property block and
// the grey material exchange of a skeleton's UI graphic.
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/SkeletalGraphic.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "ui/GlobalExtension.h"
#include "ui/UiAssets.h"
#include "ui/UiUtil.h"

namespace GameLogic {

namespace {
constexpr const char* kTintProperty = "_Color";
constexpr const char* kSkeletonGraphicMaterial = engine::SkeletalGraphic::DEFAULT_MATERIAL;

constexpr const char* kBlockName = "SetColor_Spine_props";

// The shared block takes the renderer's overrides (none when it has no block), as the engine
// hands a property block back.
void ReadPropertyBlock(const engine::Renderer& renderer, std::shared_ptr<engine::Material>& block) {
    block = renderer.propertyBlock ? engine::Material::CopyOf(*renderer.propertyBlock)
                                   : std::make_shared<engine::Material>("", kBlockName);
}
}  // namespace

std::shared_ptr<engine::Material> UiUtil::SetColor_Spine_props = std::make_shared<engine::Material>("", kBlockName);

void UiUtil::SetColor_Spine(engine::SkeletonAnimation* animation, engine::Color c) {
    auto renderer = animation ? animation->meshRenderer() : nullptr;
    if (!renderer) return;
    ReadPropertyBlock(*renderer, SetColor_Spine_props);
    SetColor_Spine_props->SetColor(kTintProperty, c);
    // The renderer keeps a copy: later writes through the shared block reach only the renderer
    // they are written to.
    renderer->propertyBlock = engine::Material::CopyOf(*SetColor_Spine_props);
}

engine::Color UiUtil::GetColor_Spine(engine::SkeletonAnimation* animation) {
    auto renderer = animation ? animation->meshRenderer() : nullptr;
    if (!renderer) return engine::Color::white();
    ReadPropertyBlock(*renderer, SetColor_Spine_props);
    return SetColor_Spine_props->GetColor(kTintProperty);
}

std::shared_ptr<tween::Tween> UiUtil::DoColor_Spine(engine::SkeletonAnimation* animation, engine::Color start,
                                                    engine::Color end, float duration) {
    if (!animation) return nullptr;
    tween::TweenManager::Kill(animation);
    SetColor_Spine(animation, start);
    return DoColor_Spine(animation, end, duration);
}

std::shared_ptr<tween::Tween> UiUtil::DoColor_Spine(engine::SkeletonAnimation* animation, engine::Color end,
                                                    float duration) {
    if (!animation) return nullptr;
    tween::TweenManager::Kill(animation);
    auto tw = tween::Tweens::ColorTween::Create([animation] { return GetColor_Spine(animation); },
                                                [animation](const engine::Color& c) { SetColor_Spine(animation, c); },
                                                end, duration);
    tw->SetTarget(animation, std::weak_ptr<engine::Object>(animation->shared_from_this()));
    return tw;
}

void UiUtil::SetSpineGray(engine::Graphic* g, bool isGray) {
    if (!g || !g->material) return;
    const std::string& current = g->material->name();
    const char* wanted = nullptr;
    if (isGray && current == kSkeletonGraphicMaterial) wanted = GlobalExtension::kGrayMaterial;
    if (!isGray && current == GlobalExtension::kGrayMaterial) wanted = kSkeletonGraphicMaterial;
    if (!wanted) return;
    if (auto m = UiAssets::Load(wanted)) g->material = m;
}

}  // namespace GameLogic
