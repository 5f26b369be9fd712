#pragma once
// Behaviour singleton: the single T lives on its own scene object that survives scene loads.
// Instance() takes a live T already in the scene or creates an object named after T's full
// type name ("GameLogic.LuaManager") carrying a new T. Once the instance's object is destroyed
// the singleton is over for the process: Instance() returns null from then on (callers test).
// Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace GameCore {

// "GameLogic::LuaManager" as "GameLogic.LuaManager": the name scripts and logs know objects by.
std::string DottedTypeName(const char* mangledName);

// A fresh engine (tests, a headless re-run) starts with no behaviour singletons: clears the
// instance and quitting flag of every BehaviourSingleton and SingletonMono type used so far.
void ResetBehaviourSingletons();
// Used by the singleton templates to take part in ResetBehaviourSingletons.
void RegisterBehaviourSingletonReset(void (*reset)());

template <class T>
class BehaviourSingleton : public engine::Behaviour {
public:
    // The live T, created on first use; null once the instance's object has been destroyed.
    static std::shared_ptr<T> Instance() {
        if (_applicationIsQuitting) return nullptr;
        std::shared_ptr<T> current = _instance.lock();
        if (engine::IsAlive(current)) return current;
        if (_hadInstance) {
            // The object went away without our OnDestroy running (a subclass override that
            // skipped the base): it still ends the singleton.
            _applicationIsQuitting = true;
            return nullptr;
        }
        current = FindInScene();
        if (!current) current = CreateOnNewObject();
        if (!current) return nullptr;
        Adopt(current);
        if (current->gameObject()) engine::SceneManager::DontDestroyOnLoad(*current->gameObject());
        return current;
    }

    // The live instance without creating one (null when none): for tear-down paths that must
    // not bring a manager into being just to tell it to stop.
    static std::shared_ptr<T> Existing() {
        if (_applicationIsQuitting) return nullptr;
        std::shared_ptr<T> current = _instance.lock();
        return engine::IsAlive(current) ? current : nullptr;
    }

    static bool applicationIsQuitting() { return _applicationIsQuitting; }

protected:
    // Subclasses overriding OnDestroy call this base so the flag is set at once.
    void OnDestroy() override {
        if (_instance.lock().get() == static_cast<T*>(this)) _applicationIsQuitting = true;
    }

private:
    static std::shared_ptr<T> FindInScene() {
        for (const auto& root : engine::SceneManager::GetRootObjects()) {
            if (!engine::IsAlive(root)) continue;
            if (auto found = root->template GetComponentInChildren<T>()) {
                if (engine::IsAlive(found)) return found;
            }
        }
        return nullptr;
    }

    static std::shared_ptr<T> CreateOnNewObject() {
        auto object = engine::GameObject::Create(DottedTypeName(typeid(T).name()));
        return object->template AddComponent<T>();
    }

    static void Adopt(const std::shared_ptr<T>& instance) {
        if (!_registered) {
            RegisterBehaviourSingletonReset(&ResetState);
            _registered = true;
        }
        _instance = instance;
        _hadInstance = true;
    }

    static void ResetState() {
        _instance.reset();
        _hadInstance = false;
        _applicationIsQuitting = false;
    }

    // Weak: the scene owns the object; a static strong reference would outlive the engine.
    inline static std::weak_ptr<T> _instance;
    inline static bool _hadInstance = false;
    inline static bool _applicationIsQuitting = false;
    inline static bool _registered = false;
};

}  // namespace GameCore
