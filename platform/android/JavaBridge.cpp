/*
 * Routes calls in both directions between the program and one installed JavaRuntime. Outgoing
 * calls are logged if the log switch says so, then forwarded to the runtime, or end in a
 * JavaException when none is installed. Incoming messages go straight to a registered receiver, or
 * wait in a queue until DeliverPending passes them to the engine. All of this shares one state
 * behind one mutex, which is released before the runtime's methods, a receiver, the log switch or
 * the engine is called.
 */
#include "platform/android/JavaBridge.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/engine/Debug.h"
#include "platform/engine/SendMessage.h"

namespace android {

namespace {

struct QueuedMessage {
    std::string object;
    std::string method;
    std::string arg;
};

struct BridgeState {
    std::mutex mutex;  // guards: runtime, receivers, queued, logSwitch
    std::shared_ptr<JavaRuntime> runtime;
    std::map<std::pair<std::string, std::string>, JavaBridge::Receiver> receivers;
    std::deque<QueuedMessage> queued;
    std::function<bool()> logSwitch;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

}  // namespace

void JavaBridge::Install(std::shared_ptr<JavaRuntime> runtime) {
    std::lock_guard lock(State().mutex);
    State().runtime = std::move(runtime);
}

std::shared_ptr<JavaRuntime> JavaBridge::Installed() {
    std::lock_guard lock(State().mutex);
    return State().runtime;
}

// Hands out a shared pointer, so the runtime stays alive through the call even if Install replaces
// it meanwhile.
std::shared_ptr<JavaRuntime> JavaBridge::RuntimeFor(const std::string& what) {
    auto runtime = Installed();
    if (!runtime) throw JavaException(what + ": no Java side is installed");
    return runtime;
}

void JavaBridge::LogCall(const std::string& target, const std::string& method, const std::vector<JavaValue>& args) {
    std::function<bool()> enabled;
    {
        std::lock_guard lock(State().mutex);
        enabled = State().logSwitch;
    }
    // The switch runs as a copy outside the lock: the mutex is not recursive, so a switch that
    // calls the bridge would otherwise deadlock.
    if (!enabled || !enabled()) return;
    std::string line = "[Java] " + target + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        line += args[i].ToLogText();
    }
    engine::Debug::Log(line + ")");
}

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method, std::vector<JavaValue> args) {
    LogCall(className, method, args);
    return RuntimeFor(className + "." + method)->CallStatic(className, method, args);
}

JavaValue JavaBridge::Call(const JavaObject& object, const std::string& method, std::vector<JavaValue> args) {
    LogCall(JavaValue(object).ToLogText(), method, args);
    if (object.IsNull()) throw JavaException(method + ": called on a null object");
    return RuntimeFor(object.className + "." + method)->Call(object, method, args);
}

JavaValue JavaBridge::GetStatic(const std::string& className, const std::string& field) {
    LogCall(className, field, {});
    return RuntimeFor(className + "." + field)->GetStatic(className, field);
}

JavaObject JavaBridge::CurrentActivity() {
    return GetStatic(PLAYER_CLASS, CURRENT_ACTIVITY_FIELD).AsObject(std::string(PLAYER_CLASS) + ".currentActivity");
}

void JavaBridge::SendMessage(const std::string& object, const std::string& method, const std::string& arg) {
    Receiver receiver;
    {
        std::lock_guard lock(State().mutex);
        auto it = State().receivers.find({object, method});
        if (it == State().receivers.end()) {
            // Decided at sending time: a receiver set later does not get messages already queued.
            State().queued.push_back({object, method, arg});
            return;
        }
        // A copy, so removal by another thread cannot destroy the callable mid-call; it may still
        // run after RemoveAnyThreadReceiver has returned.
        receiver = it->second;
    }
    // Called without the lock: a receiver may send again.
    receiver(arg);
}

void JavaBridge::SetAnyThreadReceiver(const std::string& object, const std::string& method, Receiver receiver) {
    std::lock_guard lock(State().mutex);
    State().receivers[{object, method}] = std::move(receiver);
}

void JavaBridge::RemoveAnyThreadReceiver(const std::string& object, const std::string& method) {
    std::lock_guard lock(State().mutex);
    State().receivers.erase({object, method});
}

size_t JavaBridge::DeliverPending() {
    std::deque<QueuedMessage> taken;
    {
        std::lock_guard lock(State().mutex);
        // Taking the whole queue at once frees the lock for delivery; a message queued meanwhile
        // waits for the next call and is not counted here.
        taken.swap(State().queued);
    }
    for (const auto& message : taken) engine::SendMessage(message.object, message.method, message.arg);
    return taken.size();
}

void JavaBridge::SetCallLogSwitch(std::function<bool()> enabled) {
    std::lock_guard lock(State().mutex);
    State().logSwitch = std::move(enabled);
}

void JavaBridge::ResetForTests() {
    std::shared_ptr<JavaRuntime> runtime;
    {
        std::lock_guard lock(State().mutex);
        // Swapped into the outer local so that this reference is dropped after the lock is
        // released, where a runtime's destructor may use the bridge.
        runtime.swap(State().runtime);
        State().receivers.clear();
        State().queued.clear();
        State().logSwitch = nullptr;
    }
}

}  // namespace android
