#pragma once
// Checks of what a content folder holds, before anything is written: JSON that parses (with
// its line and column when it does not), prefabs whose objects, component types and fields
// the client knows, and a settings file the client can read. Any single thread; the prefab
// check reads the component registry, so the caller registers every type first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlin_publish {

class ContentCheck {
public:
    // Null when `text` is JSON; else "line L, column C: why".
    static std::optional<std::string> JsonError(std::string_view text);
    // Null when `text` is a prefab the client can instantiate; else where and why.
    static std::optional<std::string> PrefabError(std::string_view text);
    // Problems of a settings file (Resources/gameSetting.txt): errors make it unusable,
    // warnings name keys the client does not read or values of the wrong kind.
    struct SettingsProblems {
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::optional<bool> luaBundleMode;  // when the file says
    };
    static SettingsProblems CheckSettings(std::string_view text);
};

}  // namespace marlin_publish
