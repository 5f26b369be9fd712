#include "sdk/SdkCustomEvent.h"

#include "platform/engine/Debug.h"

namespace SDK {

void SdkCustomEvent::CustomEvent(const std::string& param) {
    engine::Debug::Log("[SdkCustomEvent] CustomEvent (stand-in)");
    (void)param;
}

}  // namespace SDK
