/*
 * Answers Java calls from a profile and a set of device facts held in memory. A call is recorded,
 * routed by class name or object handle, and its arguments are compared with a string of kind
 * letters. It then either returns a value at once or hands messages to the scheduler, which later
 * sends them through JavaBridge::SendMessage. Failures leave as JavaException with Java-style
 * text. The activity, device-information and notch calls read the same facts, of which only the
 * clipboard changes after construction.
 */
#include "platform/android/SimulatedAndroid.h"

#include "platform/android/JavaBridge.h"
#include "platform/android/JavaException.h"

namespace android {

namespace {

// Argument kinds per method: i int, s String, b boolean, o object.
const std::map<std::string, std::string>& ActivitySignatures() {
    // One letter per argument, in call order: "sss" accepts exactly three Strings and "" accepts
    // no arguments. An activity method must be listed here, or CallActivity rejects it before
    // looking at its name any further.
    static const std::map<std::string, std::string> signatures = {
        {"Init", ""}, {"Login", ""}, {"Logout", ""}, {"ExitGame", ""}, {"Bind", ""}, {"CustomerService", ""},
        {"Cancellation", ""}, {"LoginPanel_Btn1", ""}, {"LoginPanel_Btn2", ""}, {"IsSupportExit", ""},
        {"IsCDKey", ""}, {"SubmitExtraData", "iissssssssiss"},
        {"Pay", "siissssiiissssssisssss"}, {"Relation", "s"}, {"CDKey", "sss"}, {"CustomEvent", "is"},
        {"ObtainWifiInfo", ""}, {"MonitorBatteryState", ""},
    };
    return signatures;
}

char KindOf(const JavaValue& v) {
    if (v.IsInt()) return 'i';
    if (v.IsBool()) return 'b';
    if (v.IsObject()) return 'o';
    if (v.IsFloat()) return 'f';
    return 's';  // a String, or a null String
}

// Spells the actual arguments as kind letters and compares the whole string, so a wrong count and
// a wrong kind fail alike: CDKey called with two Strings gives "ss" against "sss" and throws. A
// float gives 'f', which none of the signatures in this code contains.
void CheckSignature(const std::string& what, const std::string& kinds, const std::vector<JavaValue>& args) {
    std::string got;
    for (const auto& arg : args) got += KindOf(arg);
    if (got != kinds) {
        throw JavaException("java.lang.NoSuchMethodError: " + what + " takes (" + kinds + "), called with (" + got +
                            ")");
    }
}

// The search resumes behind the inserted text, so a replacement that itself contains `from` is not
// expanded again and the loop ends. `from` must not be empty, because an empty string is found at
// each position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

[[noreturn]] void NoSuchMethod(const std::string& className, const std::string& method) {
    throw JavaException("java.lang.NoSuchMethodError: " + className + "." + method);
}

}  // namespace

// facts_ is copied from profile_, not from the parameter, which has been moved from by then. This
// depends on profile_ being declared before facts_ in the class.
SimulatedAndroid::SimulatedAndroid(DeviceProfile profile, HostDeviceFacts host)
    : profile_(std::move(profile)), facts_(profile_.device) {
    if (!profile_.useHostFacts) return;
    if (auto model = host.Model()) facts_.model = *model;
    if (auto battery = host.BatteryPercent()) facts_.battery = *battery;
    if (auto type = host.NetworkType()) facts_.networkType = *type;
    if (auto address = host.LocalIpv4Address()) facts_.localIpAddress = *address;
}

void SimulatedAndroid::Record(const std::string& className, const std::string& method) {
    std::lock_guard lock(callsMutex_);
    calls_.push_back(className + "." + method);
}

std::vector<std::string> SimulatedAndroid::CallsMade() const {
    // The copy is made under the lock, so the caller's list stays as it was while later calls are
    // recorded.
    std::lock_guard lock(callsMutex_);
    return calls_;
}

JavaValue SimulatedAndroid::GetStatic(const std::string& className, const std::string& field) {
    // Recorded before the lookup, so a failed read also appears in CallsMade, and field reads
    // appear there next to method calls.
    Record(className, field);
    if (className == JavaBridge::PLAYER_CLASS && field == JavaBridge::CURRENT_ACTIVITY_FIELD) return activity_;
    throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
}

JavaValue SimulatedAndroid::CallStatic(const std::string& className, const std::string& method,
                                       const std::vector<JavaValue>& args) {
    Record(className, method);
    if (className == PAY_CLASS) return CallPayClass(method, args);
    if (className == DEVICE_INFO_CLASS) return CallDeviceInfo(method, args);
    if (className == NOTCH_CLASS) return CallNotch(method, args);
    throw JavaException("java.lang.ClassNotFoundException: " + className);
}

JavaValue SimulatedAndroid::Call(const JavaObject& object, const std::string& method,
                                 const std::vector<JavaValue>& args) {
    Record(object.className, method);
    // Handles are equal only when class name and id both match; one with the right class but
    // another id ends in NoSuchMethod.
    if (object == activity_) return CallActivity(method, args);
    if ((object == deviceInfo_ || (object == notch_ && profile_.notchAvailable)) && method == "Init") {
        CheckSignature(object.className + ".Init", "o", args);
        if (!(args[0].AsObject("Init") == activity_)) throw JavaException("Init: the argument is not the activity");
        return {};
    }
    NoSuchMethod(object.className, method);
}

JavaValue SimulatedAndroid::CallActivity(const std::string& method, const std::vector<JavaValue>& args) {
    auto signature = ActivitySignatures().find(method);
    if (signature == ActivitySignatures().end()) NoSuchMethod(ACTIVITY_CLASS, method);
    // For Pay this check also guarantees a non-empty list ending in a String or null, which the
    // args.back() read below depends on.
    CheckSignature(std::string(ACTIVITY_CLASS) + "." + method, signature->second, args);
    // These four methods return their value directly. The other listed methods, such as Login,
    // return null and answer later through SendSdkAnswers.
    if (method == "IsSupportExit") return profile_.isSupportExit;
    if (method == "IsCDKey") return profile_.isCDKey;
    if (method == "ObtainWifiInfo") return facts_.wifiInfo;
    if (method == "MonitorBatteryState") return facts_.battery;
    // The order id travels last; the answer may quote it back.
    SendSdkAnswers(method, method == "Pay" ? args.back().AsString("Pay orderID") : std::string());
    return {};
}

void SimulatedAndroid::SendSdkAnswers(const std::string& method, const std::string& orderId) {
    auto it = profile_.answers.find(method);
    // A method with no answers in the profile still succeeds, but no message follows.
    if (it == profile_.answers.end()) return;
    for (const auto& answer : it->second) {
        // With order id "A7", the data "paid {orderID}" becomes "paid A7". Methods other than Pay
        // pass an empty id, which just cuts the marker out.
        std::string data = ReplaceAll(answer.data, "{orderID}", orderId);
        // The task runs after this function has returned, so it owns its callback name and data
        // instead of referring to locals.
        scheduler_.Schedule(answer.delayMs, [callback = answer.callback, data = std::move(data)] {
            JavaBridge::SendMessage(SDK_OBJECT, callback, data);
        });
    }
}

JavaValue SimulatedAndroid::CallPayClass(const std::string& method, const std::vector<JavaValue>& args) {
    // Initialisation gives its result as the return value; the two request methods below give
    // theirs in a later message.
    if (method == PAY_INIT_METHOD) {
        CheckSignature(std::string(PAY_CLASS) + "." + method, "os", args);
        return profile_.payment.initResult;
    }
    std::string object, target;
    if (method == "PayReq") {
        CheckSignature(std::string(PAY_CLASS) + ".PayReq", "issss", args);
        // The last two of the five arguments name the receiver. The signature check has to come
        // first, as it is what keeps these indexes in range.
        object = args[3].AsString("object name");
        target = args[4].AsString("method name");
    } else if (method == "LocationPayReq") {
        CheckSignature(std::string(PAY_CLASS) + ".LocationPayReq", "issssssiss", args);
        // This form takes ten arguments, so the receiver's names sit at indexes 8 and 9.
        object = args[8].AsString("object name");
        target = args[9].AsString("method name");
    } else {
        NoSuchMethod(PAY_CLASS, method);
    }
    // Both request forms end here. The result is copied into the task together with the receiver's
    // names.
    scheduler_.Schedule(profile_.payment.delayMs, [object, target, result = profile_.payment.result] {
        JavaBridge::SendMessage(object, target, result);
    });
    return {};
}

JavaValue SimulatedAndroid::CallDeviceInfo(const std::string& method, const std::vector<JavaValue>& args) {
    const std::string what = std::string(DEVICE_INFO_CLASS) + "." + method;
    // The maps point at fields of this instance's facts_, so they are built per call and not kept
    // static. The value is read through the pointer at lookup, which is how a paste returns the
    // latest copied text.
    const std::map<std::string, const std::string*> noArgument = {
        {"GetDeviceBrand", &facts_.brand},       {"GetDeviceModel", &facts_.model},
        {"GetSystemVersion", &facts_.systemVersion}, {"GetDeviceID", &facts_.deviceId},
        {"GetIMEICode", &facts_.imei},           {"getAppName", &facts_.appName},
        {"getVersionName", &facts_.versionName}, {"getPackageName", &facts_.packageName},
    };
    const std::map<std::string, const std::string*> activityArgument = {
        {"GetScreenRatio", &facts_.screenRatio},     {"GetOperatorName", &facts_.operatorName},
        {"GetNetworkType", &facts_.networkType},     {"GetLocalIpAddress", &facts_.localIpAddress},
        {"PasteFromClipBoard", &facts_.clipboard},
    };
    if (method == "instance") {
        CheckSignature(what, "", args);
        return deviceInfo_;
    }
    if (auto it = noArgument.find(method); it != noArgument.end()) {
        CheckSignature(what, "", args);
        return *it->second;
    }
    if (auto it = activityArgument.find(method); it != activityArgument.end()) {
        CheckSignature(what, "o", args);
        return *it->second;
    }
    if (method == "getVersionCode") {
        CheckSignature(what, "", args);
        return facts_.versionCode;
    }
    if (method == "CopyToClipBoard") {
        CheckSignature(what, "s", args);
        // A null String passes the check as 's' and reads as "", so it empties the clipboard.
        facts_.clipboard = args[0].AsString(what);
        return {};
    }
    NoSuchMethod(DEVICE_INFO_CLASS, method);
}

JavaValue SimulatedAndroid::CallNotch(const std::string& method, const std::vector<JavaValue>& args) {
    // Without a notch in the profile even "instance" fails as if the class did not exist, though
    // CallStatic has already recorded the call.
    if (!profile_.notchAvailable) throw JavaException("java.lang.ClassNotFoundException: " + std::string(NOTCH_CLASS));
    // Checked before the name, since both methods take no arguments; an unknown method called with
    // arguments therefore fails here and not in NoSuchMethod.
    CheckSignature(std::string(NOTCH_CLASS) + "." + method, "", args);
    if (method == "instance") return notch_;
    if (method == "getNotchHeight") return facts_.notchHeight;
    NoSuchMethod(NOTCH_CLASS, method);
}

}  // namespace android
