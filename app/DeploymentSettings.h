#pragma once
// The deployment values that are not built into the program: the log server's host and port, the
// application key, the private key, the crash reporter's application ids, the configuration
// requests' signing salt and the two configuration endpoints. They are read
// from the packaged "Resources/deploy.json" under the platform folder, beside the settings
// file, and go into AppConst. Values are checked for shape and are never written to the log.
// Main thread only.

#include <optional>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameLogic {

class DeploymentSettings {
public:
    static constexpr const char* DEPLOY_FILE = "Resources/deploy.json";

    // The packaged file, decoded; nullopt when it is missing. Start-up reads it once and hands
    // it to every reader of deployment values.
    static std::optional<engine::Value> ReadPackagedDocument();
    // Reads the packaged file and applies it; false (with a warning naming only the file or
    // the key) when it is missing or not a JSON object. The values then stay empty.
    static bool LoadFromPackage() { return LoadFromPackage(ReadPackagedDocument()); }
    // The same for a document read already.
    static bool LoadFromPackage(const std::optional<engine::Value>& document);
    // Applies a decoded document; keys that are missing or of the wrong shape are left empty
    // with a warning naming the key. True when the document was a JSON object.
    static bool Apply(const engine::Value& document);

    static bool IsAppKeyShape(std::string_view key);       // 32 lowercase hexadecimal digits
    static bool IsPrivateKeyShape(std::string_view key);   // base64 on one line
    static bool IsHostShape(std::string_view host);        // letters, digits, '.', '-'
    static bool IsSigningSaltShape(std::string_view salt); // 23 printable ASCII characters
    static bool IsUrlShape(std::string_view url);          // http:// or https://, no spaces or controls
};

}  // namespace GameLogic
