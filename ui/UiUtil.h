#pragma once
// The UI half of Util for scripts: hierarchy lookup, widget event binding, quiet setters,
// transform setters, tweens, colours, grey-out, particles, sprites with language variants and
// the loop-list calls. Util lives in the core below the UI components; these functions are
// bound into the same Util table by the UI's binding registrar. Each is null-safe: a missing
// object or function does nothing (or gives null). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/Event.h"

namespace engine {
class Animator;
class Camera;
class Component;
class GameObject;
class Graphic;
class Image;
class Material;
class Object;
class RectTransform;
class SkeletonAnimation;
class Transform;
}  // namespace engine

namespace tween {
class Tween;
}

namespace GameLogic {

class UiUtil {
public:
    // Hierarchy.
    static std::shared_ptr<engine::GameObject> Child(engine::Transform* t, const std::string& subnode);
    static std::shared_ptr<engine::GameObject> Peer(engine::Transform* t, const std::string& subnode);
    static engine::Transform* FindChild(engine::Transform* root, const std::string& name);
    static std::shared_ptr<engine::GameObject> GetGameObject(engine::Transform* root, const std::string& name);
    static engine::Transform* GetTransform(engine::Transform* root, const std::string& name);
    static std::vector<engine::Transform*> GetChildrenTrans(engine::Transform* t);
    // Destroys every child at once, last first.
    static void ClearChild(engine::Transform* t);
    // Components named by type below `go` (itself first, then depth first in child order).
    // Every component type lives in the one registry, so `moduleName` only documents where the
    // script expects the type; an unknown type name logs an error and finds nothing.
    static std::shared_ptr<engine::Component> GetComponentInChildren(engine::GameObject* go, const std::string& moduleName,
                                                                     const std::string& typeName, bool includeInactive);
    static std::vector<std::shared_ptr<engine::Component>> GetComponentsInChildren(
        engine::GameObject* go, const std::string& moduleName, const std::string& typeName, bool includeInactive);
    // The component of the named type on the object at path `subnode` below `t` (an empty path
    // is `t` itself); null when nothing is there. An unknown type name logs an error.
    static std::shared_ptr<engine::Component> Get(engine::Transform* t, const std::string& subnode,
                                                  const std::string& typeName);
    // Destroys every component of the named type on the object at once, then adds a new one
    // and returns it. An unknown type name (or one that cannot be added) logs an error and
    // changes nothing (null).
    static std::shared_ptr<engine::Component> Add(engine::GameObject* go, const std::string& typeName);
    static void SetChildrenParent(engine::Transform* from, engine::Transform* to);
    static void ResetRectTransform(engine::GameObject* go);

    // Event binding (script functions; the arguments each receives are fixed).
    static void AddClick(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddOnceClick(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddLongPressClick(engine::GameObject* go, const engine::CallablePtr& f, float interval);
    static void AddDropDownOptionEvent(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddDropDownOption(engine::GameObject* go, const std::string& name);
    static void AddScrollBar(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddSlider(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddToggle(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddInputField_OnValueChanged(engine::GameObject* go, const engine::CallablePtr& f);
    static void AddInputField_OnEndEdit(engine::GameObject* go, const engine::CallablePtr& f);
    static void InitLoopList(engine::GameObject* go, int count, const engine::CallablePtr& f,
                             const engine::CallablePtr& endMoveFunc);
    static void MoveToIndexLoopList(engine::GameObject* go, int index);

    // Quiet setters: the widget's change event is set aside and the kind's empty event stands in
    // while the value is set, so the widget's own listeners hear nothing (listeners a script
    // adds to the empty event hear every quiet set of that kind).
    static void SliderSet(engine::GameObject* go, float value);
    static void ToggleSet(engine::GameObject* go, bool value);
    static void InputFieldSet(engine::GameObject* go, const std::string& value);
    static void ScrollbarSet(engine::GameObject* go, float value);
    static void DropdownSet(engine::GameObject* go, int value);

    // Transform setters; `axis` 0, 1, 2 replaces one component and keeps the others.
    enum class Space { Position, LocalPosition, EulerAngles, LocalEulerAngles, LocalScale };
    static void SetVector(engine::Transform* t, Space space, engine::Vector3 v);
    static void SetComponent(engine::Transform* t, Space space, int axis, float value);
    static void SetRotation(engine::Transform* t, float x, float y, float z);
    static void SetLocalRotation(engine::Transform* t, float x, float y, float z);

    // Tweens.
    static std::shared_ptr<tween::Tween> DoLocalMove(engine::Transform* t, engine::Vector3 to, float duration);
    static std::shared_ptr<tween::Tween> DoLocalMoveAdd(engine::Transform* t, engine::Vector3 by, float duration);
    static std::shared_ptr<tween::Tween> DoMoveToTarget(engine::Transform* t, engine::Transform* target,
                                                        engine::Vector3 to, float duration);
    static std::shared_ptr<tween::Tween> DoLocalRotate(engine::Transform* t, engine::Vector3 angles, float duration);
    static std::shared_ptr<tween::Tween> DoLocalScale(engine::Transform* t, engine::Vector3 to, float duration);
    static std::shared_ptr<tween::Tween> DoLoopRotate(engine::Transform* t, engine::Vector3 angles, float duration);

    // Colours.
    static void SetColor(engine::Graphic* g, engine::Color c);
    static void SetColorAlpha_Float(engine::Graphic* g, float a);
    static void SetColorAlpha_Int(engine::Graphic* g, int a);
    static engine::Color GetFloatColor(float r, float g, float b);
    static std::shared_ptr<tween::Tween> DoColor(engine::Graphic* g, engine::Color start, engine::Color end, float duration);
    static std::shared_ptr<tween::Tween> DoColor_Alpha(engine::Graphic* g, float start, float end, float duration);
    // Every active image below the object.
    static void SetColorBelow(engine::GameObject* go, engine::Color c);
    static void SetGray(engine::GameObject* go, bool isGray);

    // Skeletal animations: the tint "_Color" in the mesh renderer's property block (the shared
    // block carries it, after taking the renderer's other overrides so none is lost). Without a
    // renderer setting does nothing and reading gives white.
    static void SetColor_Spine(engine::SkeletonAnimation* animation, engine::Color c);
    static engine::Color GetColor_Spine(engine::SkeletonAnimation* animation);
    // Stops the animation's tweens and tweens its tint from `start` (or from the current tint)
    // to `end`. Null animation: null.
    static std::shared_ptr<tween::Tween> DoColor_Spine(engine::SkeletonAnimation* animation, engine::Color start,
                                                       engine::Color end, float duration);
    static std::shared_ptr<tween::Tween> DoColor_Spine(engine::SkeletonAnimation* animation, engine::Color end,
                                                       float duration);
    // The graphic's material between the assets "SkeletonGraphicDefault" and "UI-DefaultGray";
    // any other material (or an asset that does not load) is left alone.
    static void SetSpineGray(engine::Graphic* g, bool isGray);

    // Particles and renderers below an object.
    static void AddParticleSortLayer(engine::GameObject* go, int n);
    static void SetParticleSortLayer(engine::GameObject* go, int n);
    static void SetParticleScale(engine::GameObject* go, float s);
    static void ClearTrailRender(engine::GameObject* go);

    // Sprites by name with the language variant; the placeholder "T_tm" while the sprite's
    // bundle still waits for the background download (which is started for it).
    static std::shared_ptr<engine::Object> LoadSprite(const std::string& name);
    // The name LoadSprite looks up for `name` (language variant applied).
    static std::string SpriteName(const std::string& name);
    // The sprite of LoadSprite handed to the image / to `f` once loaded. Sprite loads complete
    // within the call here, so the image (or `f`) has it when the call returns; a null image or
    // function does nothing, a missing sprite gives null.
    static void LoadSpriteAsync(const std::string& name, engine::Image* image);
    static void LoadSpriteAsync2(const std::string& name, const engine::CallablePtr& f);
    // The same for the sprite `name` (language variant applied) of the sprite atlas `atlas`:
    // the atlas is the asset loaded (and waited for in the background download); null when it
    // does not load or holds no such sprite.
    static std::shared_ptr<engine::Object> LoadSprite(const std::string& atlas, const std::string& name);
    static void LoadSpriteAsync(const std::string& atlas, const std::string& name, engine::Image* image);
    static void LoadSpriteAsync2(const std::string& atlas, const std::string& name, const engine::CallablePtr& f);

    // The length of the first clip of the animator's controller; 0 without an animator, a
    // controller or a clip.
    static float GetAnimatorTime(const engine::Animator* animator);

    // A world point seen by `worldCamera`, in the local space of `rect` as seen by `uiCamera`
    // (z = 0). Null camera or rectangle: the zero vector.
    static engine::Vector3 WorldToLocalInRect(const engine::Camera* worldCamera, engine::Vector3 world,
                                              const engine::Camera* uiCamera, const engine::RectTransform* rect);

    // The engine's grey; scripts read it (read-only there, so one script cannot recolour
    // every later grey of the others).
    static const engine::Color gray;
    // The cached language code (0 = not read yet); the restart clears it.
    static int m_lan;
    // The stand-in change events of the quiet setters, one per widget kind.
    static engine::Event<float> emptySliderEvent;
    static engine::Event<bool> emptyToggleEvent;
    static engine::Event<const std::string&> emptyInputFieldEvent;
    static engine::Event<float> emptyScrollEvent;
    static engine::Event<int> emptyDropdownEvent;
    // The one property block the skeleton colour helpers write through.
    static std::shared_ptr<engine::Material> SetColor_Spine_props;
};

}  // namespace GameLogic
