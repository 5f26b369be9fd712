#pragma once
// Self-registering behaviour singleton: every T registers itself when created (Awake); the first
// one becomes the instance and survives scene loads, an extra copy destroys its own object.
// instance() creates an object named after T's type name when no live T exists. Subclasses do
// their set-up in OnSingletonInit; one that overrides Awake or OnDestroy calls the base.
// Main thread only.

#include <memory>

#include "app/BehaviourSingleton.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace GameCore {

template <class T>
class SingletonMono : public engine::Behaviour {
public:
    // The live T; creates one when none is alive.
    static std::shared_ptr<T> instance() {
        std::shared_ptr<T> current = _instance.lock();
        if (engine::IsAlive(current)) return current;
        auto object = engine::GameObject::Create(DottedTypeName(typeid(T).name()));
        object->template AddComponent<T>();  // its Awake registers it
        return _instance.lock();
    }

protected:
    virtual void OnSingletonInit() {}

    void Awake() override {
        EnsureRegistered();
        std::shared_ptr<T> current = _instance.lock();
        if (!engine::IsAlive(current)) {
            current = std::static_pointer_cast<T>(shared_from_this());
            _instance = current;
        } else if (current.get() != static_cast<T*>(this)) {
            _duplicateToDestroy = true;
            if (gameObject()) engine::Object::Destroy(gameObject()->SharedFromThis());
            return;
        }
        static_cast<SingletonMono<T>*>(current.get())->OnSingletonInit();
        if (current->gameObject()) engine::SceneManager::DontDestroyOnLoad(*current->gameObject());
    }

    void OnDestroy() override {
        if (_duplicateToDestroy) return;
        if (_instance.lock().get() == static_cast<T*>(this)) _instance.reset();
    }

    bool duplicateToDestroy() const { return _duplicateToDestroy; }

private:
    static void EnsureRegistered() {
        if (_registered) return;
        RegisterBehaviourSingletonReset(+[] { _instance.reset(); });
        _registered = true;
    }

    bool _duplicateToDestroy = false;
    inline static std::weak_ptr<T> _instance;
    inline static bool _registered = false;
};

}  // namespace GameCore
