#pragma once
// A component with the engine's lifecycle: Awake and OnEnable when it becomes active, Start
// before its first Update (on the first frame update pass after it was added), FixedUpdate each
// 0.02 s step, Update and LateUpdate each frame, OnDisable/OnDestroy on the way out, and the
// application focus/pause/quit notices. Hosts routines (C++20 coroutines) and named string
// message handlers for SendMessage. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    using MessageHandler = std::function<void(const std::string& arg)>;

    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // Enabling on an active object calls OnEnable (and Awake first if never awoken); disabling
    // calls OnDisable. Disabling does not stop the behaviour's routines; deactivating the
    // object or destroying it does.
    void set_enabled(bool enabled);
    // Enabled, not destroyed, and the object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine hosted by this behaviour; it runs at once up to its first suspension.
    // Returns null (and logs an error) when the object is inactive or destroyed.
    std::shared_ptr<Coroutine> StartCoroutine(Routine routine);
    void StopCoroutine(const std::shared_ptr<Coroutine>& routine);
    void StopAllCoroutines();

    // SendMessage(objectName, method, arg) calls the handler registered under `method`.
    void RegisterMessageHandler(std::string method, MessageHandler handler);
    void UnregisterMessageHandler(std::string_view method);
    bool HasMessageHandler(std::string_view method) const;
    // Calls the handler; false when none is registered under that name.
    bool HandleMessage(std::string_view method, const std::string& arg);

    const char* TypeName() const override { return "Behaviour"; }

    static void Describe(auto& d) {
        d.Class("engine.Behaviour", "A component called through the object's lifecycle", BaseClass<Component>);
        d.Property("enabled", "whether the behaviour takes part in the frame (OnEnable/OnDisable on change)",
                   &Behaviour::enabled, &Behaviour::set_enabled);
        d.ReadOnly("isActiveAndEnabled", "enabled, not destroyed, and the object active in the hierarchy",
                   &Behaviour::isActiveAndEnabled);
    }

    // Lifecycle state, for tools and tests.
    bool isAwake() const { return awoken_; }
    bool isStarted() const { return started_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Application;

    void CallAwakeOnce();
    void CallOnEnableIfNeeded();
    void CallOnDisableIfNeeded();
    void CallStartOnce();
    void CallOnDestroy();
    bool CanRun() const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnabledState_ = false;  // OnEnable called and not yet balanced by OnDisable
    bool destroyCalled_ = false;
    std::map<std::string, MessageHandler, std::less<>> messageHandlers_;
};

}  // namespace engine
