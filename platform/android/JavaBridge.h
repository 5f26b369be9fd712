#pragma once
// The framework's door to the Java side: calls a Java class or object method by name with int,
// String, boolean and object arguments and a typed result, reads the player class's current
// activity, and carries the Java side's send-message answers back to named scene objects.
//
// Threads: the calls (CallStatic, Call, GetStatic, CurrentActivity) on the main thread;
// SendMessage from any thread (the Java side answers from threads of its own); DeliverPending
// on the main thread once per frame. Every call is written to the log at debug level with its
// arguments (secret values as ***) while the call log is switched on.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/JavaValue.h"

namespace android {

class JavaBridge {
public:
    // The engine's Java player class and its static field holding the running activity.
    static constexpr const char* PLAYER_CLASS = "com.marlin.player.MarlinPlayer";
    static constexpr const char* CURRENT_ACTIVITY_FIELD = "currentActivity";

    // Installs the Java side (null removes it). Without one every call throws JavaException.
    static void Install(std::shared_ptr<JavaRuntime> runtime);
    static std::shared_ptr<JavaRuntime> Installed();

    // Throws JavaException when the Java side fails or no Java side is installed.
    static JavaValue CallStatic(const std::string& className, const std::string& method,
                                std::vector<JavaValue> args = {});
    static JavaValue Call(const JavaObject& object, const std::string& method, std::vector<JavaValue> args = {});
    static JavaValue GetStatic(const std::string& className, const std::string& field);
    // The player class's currentActivity (a null handle when the Java side has none).
    static JavaObject CurrentActivity();

    // Typed results: a result of another kind throws JavaException.
    template <class R>
    static R CallStaticAs(const std::string& className, const std::string& method, std::vector<JavaValue> args = {}) {
        return Read<R>(CallStatic(className, method, std::move(args)), className + "." + method);
    }
    template <class R>
    static R CallAs(const JavaObject& object, const std::string& method, std::vector<JavaValue> args = {}) {
        return Read<R>(Call(object, method, std::move(args)), object.className + "." + method);
    }

    // Send-message: `object`'s `method` with one string. A receiver registered for that pair
    // with SetAnyThreadReceiver runs at once on the sending thread (it must be thread-safe);
    // anything else waits for DeliverPending, which hands it to the scene object on the main
    // thread (engine::SendMessage: an unknown object or method is a warning).
    using Receiver = std::function<void(const std::string& arg)>;
    static void SendMessage(const std::string& object, const std::string& method, const std::string& arg);
    static void SetAnyThreadReceiver(const std::string& object, const std::string& method, Receiver receiver);
    static void RemoveAnyThreadReceiver(const std::string& object, const std::string& method);
    // Main thread: delivers the queued messages in the order they were sent; returns how many.
    static size_t DeliverPending();

    // The call log is written while `enabled` answers true (the root ties it to debug mode).
    static void SetCallLogSwitch(std::function<bool()> enabled);
    // Forgets the Java side, the receivers, queued messages and the log switch (tests).
    static void ResetForTests();

private:
    template <class R>
    static R Read(const JavaValue& value, const std::string& what) {
        if constexpr (std::is_same_v<R, int32_t> || std::is_same_v<R, int>) return value.AsInt(what);
        else if constexpr (std::is_same_v<R, bool>) return value.AsBool(what);
        else if constexpr (std::is_same_v<R, float>) return value.AsFloat(what);
        else if constexpr (std::is_same_v<R, std::string>) return value.AsString(what);
        else if constexpr (std::is_same_v<R, JavaObject>) return value.AsObject(what);
        else if constexpr (std::is_same_v<R, void>) return;
        else static_assert(sizeof(R) == 0, "a Java result is int, bool, float, String or an object");
    }
    static std::shared_ptr<JavaRuntime> RuntimeFor(const std::string& what);
    static void LogCall(const std::string& target, const std::string& method, const std::vector<JavaValue>& args);
};

}  // namespace android
