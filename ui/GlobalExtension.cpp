/*
 * Works on the object or string each call is given and keeps nothing between calls. Greying goes
 * through UseGrayMaterial, both text formatters through Replace and both SetLayer overloads
 * through one recursive walk. Hiding by scale changes only the transform, so a hidden object stays
 * active.
 */
#include "ui/GlobalExtension.h"

#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Material.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "ui/UiAssets.h"

namespace {
const std::string kIdeographicSpace = "\xE3\x80\x80";  // U+3000

// Scanning single bytes is enough for UTF-8 input: the searched characters are ASCII, and such a
// byte is never part of a longer sequence. A backslash without a following n, also at the very
// end, is copied as it is.
std::string Replace(const std::string& s, bool spaces) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (s[i] == '@' || (spaces && s[i] == ' ')) {
            out += kIdeographicSpace;
        } else {
            out += s[i];
        }
    }
    return out;
}

void SetLayerRecursive(engine::Transform* t, int layer) {
    t->gameObject()->set_layer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursive(t->GetChild(i), layer);
}
}  // namespace

// Swaps only the default material, so a graphic with its own material keeps it.
void GlobalExtension::UseGrayMaterial(engine::Graphic& graphic) {
    if (!graphic.usesDefaultMaterial()) return;
    auto gray = UiAssets::Load<engine::Material>(kGrayMaterial);
    if (!gray) {
        engine::Debug::LogWarning(std::string("GlobalExtension: material ") + kGrayMaterial + " not found");
        return;
    }
    graphic.material = gray;
}

void GlobalExtension::DisableButton(engine::Button& button, bool state) {
    button.colors.disabledColor = {0, 0, 1, 1};
    // state becomes the interactable flag: false also greys the target graphic if it still exists,
    // true leaves the material alone.
    button.set_interactable(state);
    if (!state)
        if (auto g = button.targetGraphic.lock()) UseGrayMaterial(*g);
}

void GlobalExtension::ToGray(engine::Image& image) {
    UseGrayMaterial(image);
    image.color = {0, 0, 1, 1};  // the grey material reads this colour as its switch
}

std::string GlobalExtension::FormatText(const std::string& str) { return Replace(str, false); }
std::string GlobalExtension::FormatChatName(const std::string& str) { return Replace(str, true); }

bool GlobalExtension::IsNormal(const TargetedAction& action) {
    if (!action.hasTarget) return false;
    auto target = action.target.lock();
    // The lock can succeed on an object the engine has already destroyed while something still
    // holds a reference, hence the second test.
    return target && !target->IsDestroyed();
}

void GlobalExtension::Do(const TargetedAction& action) {
    if (IsNormal(action) && action.fn) action.fn();
}

// Showing sets the scale to 1 on each axis, whatever it was before hiding.
void GlobalExtension::SetActiveByScale(engine::GameObject& obj, bool isShow) {
    obj.transform()->set_localScale(isShow ? engine::Vector3::one() : engine::Vector3::zero());
}
void GlobalExtension::HideByXScale(engine::GameObject& obj) { obj.transform()->set_localScale({0, 1, 1}); }
void GlobalExtension::ShowByXScale(engine::GameObject& obj) { obj.transform()->set_localScale(engine::Vector3::one()); }

void GlobalExtension::SetLayer(engine::GameObject& obj, int layer) { SetLayerRecursive(obj.transform(), layer); }

void GlobalExtension::SetLayer(engine::GameObject& obj, const std::string& layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Debug::LogError("GlobalExtension.SetLayer: unknown layer " + layerName);
        return;
    }
    SetLayer(obj, layer);
}
