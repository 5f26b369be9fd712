#pragma once
// The height of the screen's notch, from the Java class
// com.ambertide.androidutils.NotchScreenUtil. A Java failure while connecting is logged at
// error level and leaves the service without its Java object: the height is then 0. Main thread
// only.

#include <cstdint>
#include <string>

#include "app/Singleton.h"
#include "platform/android/JavaObject.h"

namespace SDK {

class NotchScreenUtil : public GameCore::Singleton<NotchScreenUtil> {
public:
    static constexpr const char* JAVA_CLASS = "com.ambertide.androidutils.NotchScreenUtil";

    void Init();
    // 0 without the Java object, or after logging a failed query.
    int32_t GetNotchHeight();

    android::JavaObject jo;  // may stay null
    android::JavaObject context;
    std::string adi = JAVA_CLASS;  // the Java class

private:
    friend class GameCore::Singleton<NotchScreenUtil>;
    NotchScreenUtil();
};

}  // namespace SDK
