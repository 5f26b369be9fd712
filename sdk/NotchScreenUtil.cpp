/*
 * Asks a Java class for the notch height, with jo telling whether the connection made in the
 * constructor worked. Failures on either path are logged and not passed on.
 */
#include "sdk/NotchScreenUtil.h"

#include <exception>

#include "platform/android/JavaBridge.h"
#include "platform/engine/Debug.h"

namespace SDK {

using android::JavaBridge;

NotchScreenUtil::NotchScreenUtil() {
    try {
        context = JavaBridge::CurrentActivity();
        jo = JavaBridge::CallStaticAs<android::JavaObject>(adi, "instance");
        if (!jo.IsNull()) JavaBridge::Call(jo, "Init", {context});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("NotchScreenUtil: ") + e.what());
        // Init may throw after jo was set; clearing it makes GetNotchHeight return 0 instead of
        // querying a class that was not initialised.
        jo = {};
    }
}

void NotchScreenUtil::Init() { engine::Debug::Log("设备信息初始化"); }

int32_t NotchScreenUtil::GetNotchHeight() {
    if (jo.IsNull()) return 0;
    try {
        return JavaBridge::CallStaticAs<int32_t>(adi, "getNotchHeight");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("NotchScreenUtil.getNotchHeight: ") + e.what());
        return 0;
    }
}

}  // namespace SDK
