#pragma once
// The string fields of the packaged version record ("Resources/version.txt" under the platform
// folder, a JSON object) that the uploads send: "channel", "subChannel", "version", "logUrl".
// Placeholder for the version manager's own record, which does not read the packaged file yet:
// this reads it directly, the same way. Main thread only.

#include <string>

#include "platform/engine/Value.h"

namespace GameLogic {

class PackagedVersionFields {
public:
    static constexpr const char* VERSION_FILE = "Resources/version.txt";

    // Reads the packaged record; an absent or undecodable file leaves every field empty.
    void Initialize();
    // The field's text; "" when absent or not a string.
    std::string Get(const std::string& key) const;

private:
    engine::Value info_;
};

}  // namespace GameLogic
