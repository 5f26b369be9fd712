/*
 * Gives scripts short helpers over scene objects: finding nodes, hooking script functions to
 * widgets, setting values silently, moving, tweening and tinting, and loading sprites. A null
 * target object is tolerated: the call then does nothing or returns an empty result, as it does
 * when the widget it needs is absent. Script functions are wrapped in small adapters that check
 * them again at each event. Sprite requests pass through the language mapping and the background
 * download check before reaching the asset loader. The shared state is the cached language code
 * and a set of empty events.
 */
#include "ui/UiUtil.h"

#include "hotupdate/GuildUpdateManager.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "resources/ResourcesManager.h"
#include "ui/GlobalExtension.h"
#include "ui/LongPressButton.h"
#include "ui/LoopList.h"
#include "ui/MultiLanguageHelper.h"
#include "ui/ScreenToLocal.h"
#include "ui/UiAssets.h"

namespace GameLogic {

// Language code used for sprite names. 0 means not read yet; SpriteName fills it on first use and
// afterwards keeps using the cached value.
int UiUtil::m_lan = 0;

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Value;

// Turns a raw object pointer into an owning handle. The object must already be held by a
// shared_ptr, as shared_from_this requires.
std::shared_ptr<GameObject> Shared(GameObject* go) {
    return go ? std::static_pointer_cast<GameObject>(go->shared_from_this()) : nullptr;
}

bool Usable(const engine::CallablePtr& f) { return f && f->IsValid(); }

// The script function called with the object (held weakly: the listener must not keep its
// own object alive) followed by the event's values.
template <class... A>
std::function<void(A...)> CallWithObject(GameObject* go, engine::CallablePtr f) {
    std::weak_ptr<GameObject> weak = Shared(go);
    return [weak, f](A... values) {
        // Checked at each event and not only when hooked up, since the script function can become
        // invalid while the widget lives on.
        if (!f->IsValid()) return;
        f->Call(engine::ValueArray{Value::FromObject(weak.lock()), Value(values)...});
    };
}

// For widgets whose script function gets the value alone, without the object in front. The
// function itself is held strongly for as long as the listener exists.
template <class A>
std::function<void(A)> CallWithValue(engine::CallablePtr f) {
    return [f](A value) {
        if (f->IsValid()) f->Call(engine::ValueArray{Value(value)});
    };
}

// An unusable function becomes a null callback instead of a wrapper that does nothing, so the list
// can tell that there is none.
LoopList::CallBack LoopCallback(const engine::CallablePtr& f) {
    if (!Usable(f)) return nullptr;
    return [f](const std::shared_ptr<GameObject>& item, int index, int objIndex) {
        if (f->IsValid()) f->Call(engine::ValueArray{Value::FromObject(item), Value(index), Value(objIndex)});
    };
}

}  // namespace

std::shared_ptr<GameObject> UiUtil::Child(Transform* t, const std::string& subnode) {
    if (!t) return nullptr;
    Transform* found = t->Find(subnode);
    return found ? Shared(found->gameObject()) : nullptr;
}

// Searches from the parent, so siblings are found; an object without a parent has none and gives
// null.
std::shared_ptr<GameObject> UiUtil::Peer(Transform* t, const std::string& subnode) {
    if (!t || !t->parent()) return nullptr;
    return Child(t->parent(), subnode);
}

// Searches depth first and never tests the root itself. A match that Find gives at a node wins
// over anything deeper below that node, but an earlier branch is searched to its end before the
// next: with A/C/X and B/X, the result is A/C/X.
Transform* UiUtil::FindChild(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (Transform* direct = root->Find(name)) return direct;
    for (int i = 0; i < root->childCount(); ++i)
        if (Transform* deeper = FindChild(root->GetChild(i), name)) return deeper;
    return nullptr;
}

// Unlike FindChild this also accepts the root itself, and it refuses an empty name outright.
std::shared_ptr<GameObject> UiUtil::GetGameObject(Transform* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    if (root->gameObject()->name() == name) return Shared(root->gameObject());
    Transform* found = FindChild(root, name);
    return found ? Shared(found->gameObject()) : nullptr;
}

Transform* UiUtil::GetTransform(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root;
    return FindChild(root, name);
}

// A copy of the list of direct children, which stays usable while the hierarchy is being changed.
std::vector<Transform*> UiUtil::GetChildrenTrans(Transform* t) {
    std::vector<Transform*> out;
    if (!t) return out;
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i));
    return out;
}

void UiUtil::ClearChild(Transform* t) {
    if (!t) return;
    // Runs from the last child to the first because each one leaves the list at once; counting
    // upwards would skip every second child.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Object::DestroyImmediate(Shared(t->GetChild(i)->gameObject()));
}

void UiUtil::SetChildrenParent(Transform* from, Transform* to) {
    if (!from || !to) return;
    // Iterates over the copied list, since each SetParent takes a child away from `from` and
    // shifts the indices of the rest.
    for (Transform* child : GetChildrenTrans(from)) child->SetParent(to, true);
}

void UiUtil::ResetRectTransform(GameObject* go) {
    if (!go) return;
    auto rect = go->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Zero offsets put the rectangle's corners on its anchors, so one anchored to stretch over its
    // parent fills it exactly.
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax({0, 0});
}

// Adds to the listeners already there: hooking the same function twice makes one click call it
// twice. The function receives the object.
void UiUtil::AddClick(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto button = go->GetComponent<engine::Button>()) button->onClick.AddListener(CallWithObject<>(go, f));
}

// Once refers to the listener, not to the click: earlier listeners are dropped, including those
// from AddClick, and the new one then answers each click.
void UiUtil::AddOnceClick(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto button = go->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(CallWithObject<>(go, f));
    }
}

// Creates the long-press component when it is missing, whereas the other hooks need their widget
// to be present. A repeated call replaces both the interval and the function.
void UiUtil::AddLongPressClick(GameObject* go, const engine::CallablePtr& f, float interval) {
    if (!go || !Usable(f)) return;
    auto press = GlobalExtension::AddMissingComponent<LongPressButton>(*go);
    press->interval = interval;
    press->onLongPress.RemoveAllListeners();
    press->onLongPress.AddListener(CallWithObject<>(go, f));
}

void UiUtil::AddDropDownOptionEvent(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    // The script gets only the value, here the chosen index; the slider and scroll bar hooks pass
    // the object first and then the value.
    if (auto d = go->GetComponent<engine::Dropdown>()) d->onValueChanged.AddListener(CallWithValue<int>(f));
}

void UiUtil::AddDropDownOption(GameObject* go, const std::string& name) {
    if (!go) return;
    if (auto d = go->GetComponent<engine::Dropdown>()) d->AddOptions(std::vector<std::string>{name});
}

void UiUtil::AddScrollBar(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto s = go->GetComponent<engine::Scrollbar>()) s->onValueChanged.AddListener(CallWithObject<float>(go, f));
}

void UiUtil::AddSlider(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto s = go->GetComponent<engine::Slider>()) s->onValueChanged.AddListener(CallWithObject<float>(go, f));
}

void UiUtil::AddToggle(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto t = go->GetComponent<engine::Toggle>()) t->onValueChanged.AddListener(CallWithValue<bool>(f));
}

void UiUtil::AddInputField_OnValueChanged(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto i = go->GetComponent<engine::InputField>()) i->onValueChanged.AddListener(CallWithValue<const std::string&>(f));
}

void UiUtil::AddInputField_OnEndEdit(GameObject* go, const engine::CallablePtr& f) {
    if (!go || !Usable(f)) return;
    if (auto i = go->GetComponent<engine::InputField>()) i->onEndEdit.AddListener(CallWithValue<const std::string&>(f));
}

// Needs a positive count and a usable item function. The end-of-move function is optional and
// arrives at the list as a null callback when unusable.
void UiUtil::InitLoopList(GameObject* go, int count, const engine::CallablePtr& f, const engine::CallablePtr& endMoveFunc) {
    if (!go || !Usable(f) || count <= 0) return;
    if (auto list = go->GetComponent<LoopList>()) list->Init(count, LoopCallback(f), LoopCallback(endMoveFunc));
}

void UiUtil::MoveToIndexLoopList(GameObject* go, int index) {
    if (!go) return;
    if (auto list = go->GetComponent<LoopList>()) list->MoveToIndex(index, -1, nullptr, nullptr);
}

// Listener-free events, one per value type and widget kind, copied into a widget while its value
// is set silently. Adding a listener to one of them would make it fire on each such set.
engine::Event<float> UiUtil::emptySliderEvent;
engine::Event<bool> UiUtil::emptyToggleEvent;
engine::Event<const std::string&> UiUtil::emptyInputFieldEvent;
engine::Event<float> UiUtil::emptyScrollEvent;
engine::Event<int> UiUtil::emptyDropdownEvent;

namespace {
// Sets the value through `set` with the kind's empty event standing in for the widget's own,
// which is put back afterwards.
template <class E, class Set>
void WithEmptyEvent(E& widgetEvent, const E& empty, Set set) {
    // The real event is moved out and the empty one assigned over what remains, because a
    // moved-from object is not guaranteed to be empty.
    E remembered = std::move(widgetEvent);
    widgetEvent = empty;
    set();
    widgetEvent = std::move(remembered);
}
}  // namespace

// Sets the value without the script hearing of it: listeners on onValueChanged are absent during
// the change and back afterwards. The four setters below work the same way, each with its own
// widget and event.
void UiUtil::SliderSet(GameObject* go, float value) {
    if (!go) return;
    if (auto s = go->GetComponent<engine::Slider>())
        WithEmptyEvent(s->onValueChanged, emptySliderEvent, [&] { s->set_value(value); });
}
void UiUtil::ToggleSet(GameObject* go, bool value) {
    if (!go) return;
    if (auto t = go->GetComponent<engine::Toggle>())
        WithEmptyEvent(t->onValueChanged, emptyToggleEvent, [&] { t->set_isOn(value); });
}
void UiUtil::InputFieldSet(GameObject* go, const std::string& value) {
    if (!go) return;
    // Only the value event is silenced; onEndEdit keeps its listeners.
    if (auto i = go->GetComponent<engine::InputField>())
        WithEmptyEvent(i->onValueChanged, emptyInputFieldEvent, [&] { i->set_text(value); });
}
void UiUtil::ScrollbarSet(GameObject* go, float value) {
    if (!go) return;
    if (auto s = go->GetComponent<engine::Scrollbar>())
        WithEmptyEvent(s->onValueChanged, emptyScrollEvent, [&] { s->set_value(value); });
}
void UiUtil::DropdownSet(GameObject* go, int value) {
    if (!go) return;
    if (auto d = go->GetComponent<engine::Dropdown>())
        WithEmptyEvent(d->onValueChanged, emptyDropdownEvent, [&] { d->set_value(value); });
}

namespace {
// Counterpart of SetVector: both switch over the same spaces, so a new one has to be added to both
// or SetComponent would read one thing and write another.
engine::Vector3 Read(Transform* t, UiUtil::Space space) {
    switch (space) {
        case UiUtil::Space::Position: return t->position();
        case UiUtil::Space::LocalPosition: return t->localPosition();
        case UiUtil::Space::EulerAngles: return t->eulerAngles();
        case UiUtil::Space::LocalEulerAngles: return t->localEulerAngles();
        case UiUtil::Space::LocalScale: return t->localScale();
    }
    return {};
}
}  // namespace

void UiUtil::SetVector(Transform* t, Space space, engine::Vector3 v) {
    if (!t) return;
    switch (space) {
        case Space::Position: t->set_position(v); break;
        case Space::LocalPosition: t->set_localPosition(v); break;
        case Space::EulerAngles: t->set_eulerAngles(v); break;
        case Space::LocalEulerAngles: t->set_localEulerAngles(v); break;
        case Space::LocalScale: t->set_localScale(v); break;
    }
}

// Changes one axis by reading the whole vector, replacing one part and writing it back: local
// position (1, 2, 3) with axis 1 and value 9 becomes (1, 9, 3). An axis outside 0 to 2 is ignored.
void UiUtil::SetComponent(Transform* t, Space space, int axis, float value) {
    if (!t || axis < 0 || axis > 2) return;
    engine::Vector3 v = Read(t, space);
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    SetVector(t, space, v);
}

void UiUtil::SetRotation(Transform* t, float x, float y, float z) {
    if (t) t->set_rotation(engine::Quaternion::Euler(x, y, z));
}
void UiUtil::SetLocalRotation(Transform* t, float x, float y, float z) {
    if (t) t->set_localRotation(engine::Quaternion::Euler(x, y, z));
}

std::shared_ptr<tween::Tween> UiUtil::DoLocalMove(Transform* t, engine::Vector3 to, float duration) {
    if (!t) return nullptr;
    return tween::Tweens::LocalMove(t, to, duration);
}

std::shared_ptr<tween::Tween> UiUtil::DoLocalMoveAdd(Transform* t, engine::Vector3 by, float duration) {
    if (!t) return nullptr;
    auto tw = tween::Tweens::LocalMove(t, by, duration);
    // Relative makes `by` an offset from where the tween starts: from local x 10, a value of 5
    // ends at 15.
    tw->SetRelative();
    return tw;
}

std::shared_ptr<tween::Tween> UiUtil::DoMoveToTarget(Transform* t, Transform* target, engine::Vector3 to, float duration) {
    if (!t || !target) return nullptr;
    // The new parent is set before the tween is made, so `to` is a position in the target's local
    // space.
    t->SetParent(target, true);
    return tween::Tweens::LocalMove(t, to, duration);
}

std::shared_ptr<tween::Tween> UiUtil::DoLocalRotate(Transform* t, engine::Vector3 angles, float duration) {
    if (!t) return nullptr;
    // AddLocalAxes treats the angles as a turn added to the present rotation, not as the rotation
    // to end at.
    return tween::Tweens::LocalRotate(t, angles, duration, tween::RotateMode::AddLocalAxes);
}

std::shared_ptr<tween::Tween> UiUtil::DoLocalScale(Transform* t, engine::Vector3 to, float duration) {
    if (!t) return nullptr;
    return tween::Tweens::Scale(t, to, duration);
}

// Starts an endless turn. Running tweens of the transform are killed first, so a repeated call
// does not stack a second rotation on the first; a move or scale running on the same transform
// ends as well.
std::shared_ptr<tween::Tween> UiUtil::DoLoopRotate(Transform* t, engine::Vector3 angles, float duration) {
    if (!t) return nullptr;
    tween::TweenManager::Kill(t);
    auto tw = tween::Tweens::LocalRotate(t, angles, duration, tween::RotateMode::FullAngles);
    // Each round restarts from the beginning, and linear easing keeps the speed even across that
    // seam.
    tw->SetLoops(tween::Tween::kInfiniteLoops, tween::LoopType::Restart).SetEase(tween::Easing::Linear);
    return tw;
}

void UiUtil::SetColor(engine::Graphic* g, engine::Color c) {
    if (g) g->color = c;
}
void UiUtil::SetColorAlpha_Float(engine::Graphic* g, float a) {
    if (g) g->color.a = a;
}
void UiUtil::SetColorAlpha_Int(engine::Graphic* g, int a) {
    // Maps 0 to 255 onto 0 to 1, so 128 becomes about 0.502; values outside that range are not
    // clamped.
    if (g) g->color.a = static_cast<float>(a) / 255.0f;
}
// Takes channels from 0 to 255 and returns an opaque colour: (255, 128, 0) becomes about (1,
// 0.502, 0, 1).
engine::Color UiUtil::GetFloatColor(float r, float g, float b) { return {r / 255, g / 255, b / 255, 1}; }

std::shared_ptr<tween::Tween> UiUtil::DoColor(engine::Graphic* g, engine::Color start, engine::Color end, float duration) {
    if (!g) return nullptr;
    // The old tween has to go before the start colour is set, or it would go on writing its own
    // colour over this one.
    tween::TweenManager::Kill(g);
    g->color = start;
    return tween::Tweens::Color(g, end, duration);
}

// Like DoColor, but touches only the alpha and leaves the other channels as they are.
std::shared_ptr<tween::Tween> UiUtil::DoColor_Alpha(engine::Graphic* g, float start, float end, float duration) {
    if (!g) return nullptr;
    tween::TweenManager::Kill(g);
    g->color.a = start;
    return tween::Tweens::Fade(g, end, duration);
}

// Reaches images only, so texts and other graphics keep their colour.
void UiUtil::SetColorBelow(GameObject* go, engine::Color c) {
    if (!go) return;
    for (const auto& image : go->GetComponentsInChildren<engine::Image>(false)) image->color = c;
}

// Swaps materials in both directions without recording anything: the gray material's name marks
// what was grayed. A graphic with a custom material is left alone when graying, since its material
// could not be restored later, and ungraying touches only graphics that carry the gray one.
// Graphics that are not maskable are skipped.
void UiUtil::SetGray(GameObject* go, bool isGray) {
    if (!go) return;
    for (const auto& g : go->GetComponentsInChildren<engine::Graphic>(true)) {
        if (!g->maskable) continue;
        const bool gray = g->material && g->material->name() == GlobalExtension::kGrayMaterial;
        if (isGray && g->usesDefaultMaterial()) {
            // When the material cannot be loaded the graphic keeps its look.
            if (auto m = UiAssets::Load(GlobalExtension::kGrayMaterial)) g->material = m;
        } else if (!isGray && gray) {
            // A null material puts the graphic back on its default one.
            g->material = nullptr;
        }
    }
}

// Shifts the orders and keeps their differences: 1 and 3 with n = 10 become 11 and 13, and a
// second call shifts them again. SetParticleSortLayer instead gives all of them the same order.
void UiUtil::AddParticleSortLayer(GameObject* go, int n) {
    if (!go || n == 0) return;
    for (const auto& r : go->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder += n;
}

void UiUtil::SetParticleSortLayer(GameObject* go, int n) {
    if (!go) return;
    for (const auto& r : go->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = n;
}

// Multiplies the current size, rotation and speed of each particle system, so calls build up: two
// calls with 2 leave these multipliers four times as large. The scale of `go` itself is set, not
// multiplied, and is 2 after both.
void UiUtil::SetParticleScale(GameObject* go, float s) {
    if (!go) return;
    const auto systems = go->GetComponentsInChildren<engine::ParticleSystem>(true);
    for (const auto& ps : systems) {
        // Separate axes have their own multipliers; the single one is used when the three-axis
        // mode is off.
        if (ps->startSize3D) {
            ps->startSizeXMultiplier *= s;
            ps->startSizeYMultiplier *= s;
            ps->startSizeZMultiplier *= s;
        } else {
            ps->startSizeMultiplier *= s;
        }
        if (ps->startRotation3D) {
            ps->startRotationXMultiplier *= s;
            ps->startRotationYMultiplier *= s;
            ps->startRotationZMultiplier *= s;
        } else {
            ps->startRotationMultiplier *= s;
        }
        ps->startSpeedMultiplier *= s;
        Transform* t = ps->gameObject()->transform();
        t->set_localScale(t->localScale() * s);
    }
    // Comes after the loop so that a system on `go` itself also ends at exactly s. Without any
    // particle system `go` keeps its scale.
    if (!systems.empty()) go->transform()->set_localScale({s, s, s});
}

void UiUtil::ClearTrailRender(GameObject* go) {
    if (!go) return;
    for (const auto& trail : go->GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
}

namespace {
// True while the bundle of `assetName` still waits for the background download, which is then
// started for it: the caller shows the placeholder sprite instead.
bool WaitsForBackgroundDownload(const std::string& assetName) {
    const std::string bundle = ResourcesManager::Instance()->GetPath(assetName);
    // A name that belongs to no bundle has nothing to wait for and is loaded directly.
    if (bundle.empty()) return false;
    auto background = GuildUpdateManager::Instance();
    if (!background || !background->IsHaveDownload(bundle)) return false;
    // No completion callback is passed, so nothing replaces the placeholder later; the caller has
    // to ask for the sprite again.
    background->DownloadABAsync(bundle, nullptr);
    return true;
}
constexpr const char* kPlaceholderSprite = "T_tm";

// The script is called even when loading failed, then with an empty value, so it can react to the
// failure.
void HandOver(const std::shared_ptr<engine::Object>& sprite, const engine::CallablePtr& f) {
    if (f) f->Call(engine::ValueArray{sprite ? Value::FromObject(sprite) : Value()});
}
}  // namespace

// Translates a sprite name into the one for the stored language.
std::string UiUtil::SpriteName(const std::string& name) {
    if (m_lan == 0) m_lan = MultiLanguageHelper::StoredLanguageCode();
    return MultiLanguageHelper::SpriteNameFor(name, MultiLanguageHelper::KeyOf(m_lan));
}

std::shared_ptr<engine::Object> UiUtil::LoadSprite(const std::string& name) {
    const std::string shown = SpriteName(name);
    // The check uses the translated name, because that is the asset about to be loaded. The
    // placeholder is loaded under its plain name, without translation or another check.
    if (WaitsForBackgroundDownload(shown)) return UiAssets::Load(kPlaceholderSprite);
    return UiAssets::Load(shown);
}

const engine::Color UiUtil::gray{0.5f, 0.5f, 0.5f, 1.0f};

// Only the sprite's name is translated; the atlas is looked up under the name given. A missing
// atlas and a missing sprite are logged separately, and both return null.
std::shared_ptr<engine::Object> UiUtil::LoadSprite(const std::string& atlas, const std::string& name) {
    if (WaitsForBackgroundDownload(atlas)) return UiAssets::Load(kPlaceholderSprite);
    auto sheet = UiAssets::Load<engine::SpriteAtlas>(atlas);
    if (!sheet) {
        engine::Debug::LogError("Util.LoadSprite: no sprite atlas " + atlas);
        return nullptr;
    }
    auto sprite = sheet->GetSprite(SpriteName(name));
    if (!sprite) engine::Debug::LogError("Util.LoadSprite: sprite atlas " + atlas + " holds no sprite " + SpriteName(name));
    return sprite;
}

// The sprite is loaded and assigned before the call returns. A failed load assigns null, which
// clears the sprite shown before.
void UiUtil::LoadSpriteAsync(const std::string& atlas, const std::string& name, engine::Image* image) {
    if (image) image->sprite = LoadSprite(atlas, name);
}

// The script function runs inside this call, not later. Without a function nothing is loaded.
void UiUtil::LoadSpriteAsync2(const std::string& atlas, const std::string& name, const engine::CallablePtr& f) {
    if (f) HandOver(LoadSprite(atlas, name), f);
}

// Same as the atlas form for a sprite that is an asset of its own; the download check then
// concerns the sprite's bundle instead of the atlas's.
void UiUtil::LoadSpriteAsync(const std::string& name, engine::Image* image) {
    if (!image) return;
    image->sprite = LoadSprite(name);
}

void UiUtil::LoadSpriteAsync2(const std::string& name, const engine::CallablePtr& f) {
    if (f) HandOver(LoadSprite(name), f);
}

// Length of the controller's first clip, whichever clip is playing; 0 when there is no animator,
// controller or clip.
float UiUtil::GetAnimatorTime(const engine::Animator* animator) {
    if (!animator || !animator->runtimeAnimatorController()) return 0;
    const auto clips = animator->runtimeAnimatorController()->animationClips();
    return clips.empty() || !clips.front() ? 0 : clips.front()->length;
}

// Goes by way of the screen: the world camera projects the point to screen pixels, then the UI
// camera turns those into the rectangle's local coordinates, with z set to 0. A missing world
// camera or rectangle gives the zero vector, which a caller cannot tell from a real hit at the
// local origin. A null UI camera is passed on as it is.
engine::Vector3 UiUtil::WorldToLocalInRect(const engine::Camera* worldCamera, engine::Vector3 world,
                                           const engine::Camera* uiCamera, const engine::RectTransform* rect) {
    if (!worldCamera || !rect) return {};
    const engine::Vector3 screen = worldCamera->WorldToScreenPoint(world);
    const engine::Vector2 local = ScreenToLocal(*rect, {screen.x, screen.y}, uiCamera);
    return {local.x, local.y, 0};
}

}  // namespace GameLogic
