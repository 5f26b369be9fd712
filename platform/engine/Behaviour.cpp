/*
 * Changes of the enabled switch, hierarchy activity and destruction are turned into the lifecycle
 * callbacks, with a flag for each kind so that none repeats out of turn. The flag is set before
 * the user's code runs through GuardedCall, so a callback that re-enters these methods does not
 * start itself again. Coroutines are handed to RoutineScheduler with this behaviour as host, and
 * named messages are dispatched from a handler map.
 */
#include "platform/engine/Behaviour.h"

#include <string>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RoutineScheduler.h"

namespace engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    // Routines key on this address; none may outlive it.
    RoutineScheduler::StopAll(this);
}

bool Behaviour::CanRun() const {
    return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

bool Behaviour::isActiveAndEnabled() const { return CanRun(); }

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) {
        if (gameObject() && gameObject()->activeInHierarchy()) {
            // A behaviour first enabled late still needs its Awake, because CallOnEnableIfNeeded
            // refuses one that was not awoken. Under an inactive object only the switch changes.
            CallAwakeOnce();
            CallOnEnableIfNeeded();
        }
    } else {
        CallOnDisableIfNeeded();
    }
}

void Behaviour::CallAwakeOnce() {
    if (awoken_ || IsDestroyed()) return;
    awoken_ = true;
    GuardedCall("Awake", [this] { Awake(); });
}

void Behaviour::CallOnEnableIfNeeded() {
    // CanRun is asked again here, so a behaviour that disables itself in Awake gets no OnEnable.
    if (onEnabledState_ || !awoken_ || !CanRun()) return;
    onEnabledState_ = true;
    GuardedCall("OnEnable", [this] { OnEnable(); });
}

void Behaviour::CallOnDisableIfNeeded() {
    // CanRun is not consulted, since a behaviour just disabled already fails it; the flag alone
    // pairs an OnDisable with an earlier OnEnable.
    if (!onEnabledState_) return;
    onEnabledState_ = false;
    GuardedCall("OnDisable", [this] { OnDisable(); });
}

void Behaviour::CallStartOnce() {
    // Neither the enabled switch nor destruction is tested here, so the caller must decide whether
    // Start is due.
    if (started_) return;
    started_ = true;
    GuardedCall("Start", [this] { Start(); });
}

void Behaviour::CallOnDestroy() {
    if (destroyCalled_) return;
    destroyCalled_ = true;
    // The engine calls OnDestroy only on behaviours that were awoken.
    if (awoken_) GuardedCall("OnDestroy", [this] { OnDestroy(); });
}

std::shared_ptr<Coroutine> Behaviour::StartCoroutine(Routine routine) {
    // The enabled switch is not part of this test: a disabled behaviour on an active object can
    // still start routines, while one waiting for destruction cannot.
    bool hostActive = !IsDestroyed() && !IsPendingDestroy() && gameObject() && !gameObject()->IsDestroyed() &&
                      gameObject()->activeInHierarchy() && !gameObject()->destroying_;
    if (!hostActive) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + objectName() +
                        "' is inactive or destroyed!");
        return nullptr;
    }
    return RoutineScheduler::Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const std::shared_ptr<Coroutine>& routine) {
    // A routine hosted by another behaviour is silently left running.
    if (routine && routine->host() == this) RoutineScheduler::Stop(routine);
}

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

void Behaviour::RegisterMessageHandler(std::string method, MessageHandler handler) {
    if (!handler) {
        messageHandlers_.erase(method);
        return;
    }
    messageHandlers_[std::move(method)] = std::move(handler);
}

void Behaviour::UnregisterMessageHandler(std::string_view method) {
    auto it = messageHandlers_.find(method);
    if (it != messageHandlers_.end()) messageHandlers_.erase(it);
}

bool Behaviour::HasMessageHandler(std::string_view method) const {
    return messageHandlers_.find(method) != messageHandlers_.end();
}

// True means that a handler was found and called, not that it succeeded.
bool Behaviour::HandleMessage(std::string_view method, const std::string& arg) {
    if (IsDestroyed()) return false;
    auto it = messageHandlers_.find(method);
    if (it == messageHandlers_.end()) return false;
    MessageHandler handler = it->second;  // a copy: the handler may unregister itself
    GuardedCall(std::string("SendMessage ") + std::string(method), [&] { handler(arg); });
    return true;
}

}  // namespace engine
