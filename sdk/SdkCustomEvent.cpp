/*
 * Drops the event when SDK login is off or there is no manager; otherwise SDKManager forwards it
 * to its proxy.
 */
#include "sdk/SdkCustomEvent.h"

#include "app/AppConst.h"
#include "sdk/SDKManager.h"

namespace SDK {

void SdkCustomEvent::CustomEvent(int32_t type, const std::string& param) {
    if (!GameLogic::AppConst::isSDKLogin) return;
    if (auto sdk = SDKManager::Instance()) sdk->CustomEvent(type, param);
}

}  // namespace SDK
