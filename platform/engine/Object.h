#pragma once
// Base of everything the engine owns: scene objects, components and assets. A destroyed object
// stays valid memory (held by shared_ptr) but tests as destroyed, like the engine's null test.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/SceneManager.h"

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }
    bool IsDestroyed() const { return destroyed_; }
    // Marks the object destroyed at once; scene objects go through Destroy (end of frame) instead.
    virtual void MarkDestroyed() { destroyed_ = true; }
    virtual const char* TypeName() const { return "Object"; }

    // Destroys at the end of the frame (after `delay` seconds of scaled time if given): a
    // GameObject with its subtree and components (OnDisable, then OnDestroy), a component
    // alone, or any other object (marked destroyed). A Transform cannot be destroyed alone.
    // Null or already destroyed objects are ignored. Defined with the frame loop.
    static void Destroy(const std::shared_ptr<Object>& object, double delay = 0);
    // The same, at once.
    static void DestroyImmediate(const std::shared_ptr<Object>& object);

    static void Describe(auto& d) {
        d.Class("engine.Object", "Base of scene objects, components and assets");
        d.Property(
            "name", "the object's name (a component shares its object's)", [](const Object& o) { return o.name(); },
            [](Object& o, std::string n) { o.set_name(std::move(n)); });
        d.Method("GetInstanceID", "a number unique to this object for the run", &Object::GetInstanceID);
        d.StaticFunction("Destroy", "destroys at the end of the frame, after an optional delay in scaled seconds",
                         [](std::shared_ptr<Object> o, std::optional<double> delay) { Object::Destroy(o, delay.value_or(0)); });
        d.StaticFunction("DestroyImmediate", "destroys at once",
                         [](std::shared_ptr<Object> o) { Object::DestroyImmediate(o); });
        d.StaticFunction("DontDestroyOnLoad", "keeps a root object alive across scene loads",
                         [](std::shared_ptr<GameObject> go) {
                             if (go) SceneManager::DontDestroyOnLoad(go);
                         });
    }

private:
    std::string name_;
    int instanceId_;
    bool destroyed_ = false;
};

// The engine's "is this object still there" test: false for null and for destroyed objects.
template <class T>
bool IsAlive(const std::shared_ptr<T>& p) {
    return p && !p->IsDestroyed();
}
template <class T>
bool IsAlive(const T* p) {
    return p && !p->IsDestroyed();
}

}  // namespace engine
