/*
 * Fills the static appId from the packaged deployment file, accepting only text of the right
 * shape.
 */
#include "sdk/SpeakManager.h"

#include "app/DeploymentSettings.h"
#include "app/MiniJSON.h"
#include "app/Util.h"
#include "platform/engine/Debug.h"

namespace GameLogic {

bool SpeakManager::LoadAppId() {
    // Cleared first, so each false return leaves it empty and not with an earlier identity.
    appId.clear();
    auto text = Util::LoadStreamingText(DeploymentSettings::DEPLOY_FILE, true);
    if (!text) return false;
    engine::Value document = ::MiniJSON::jsonDecode(*text);
    const engine::Value& value = document[DEPLOY_KEY];
    // An absent key returns without a warning here; only a wrong type or shape warns.
    if (value.IsNull()) return false;
    // The type is tested before AsString reads the text.
    if (!value.IsString() || !DeploymentSettings::IsAppKeyShape(value.AsString())) {
        engine::Debug::LogWarning(std::string("SpeakManager: the deployment key '") + DEPLOY_KEY +
                                  "' is not 32 lowercase hexadecimal digits; the voice service has no identity");
        return false;
    }
    appId = value.AsString();
    return true;
}

}  // namespace GameLogic
