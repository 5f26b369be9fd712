#pragma once
// Checks of what a content folder holds, before anything is written: JSON that parses (its
// file, line and column when it does not), Lua that LuaJIT compiles, a settings file the client
// can read, and URLs the client can fetch. Any single thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlin_publish {

class ContentCheck {
public:
    // Null when `text` is JSON; else "<file>:<line>:<column>: not valid JSON: why".
    static std::optional<std::string> JsonError(std::string_view file, std::string_view text);
    // Null when LuaJIT compiles `source` (it is not run); else "<file>:<line>: why", the place
    // as LuaJIT reports it.
    static std::optional<std::string> LuaError(std::string_view file, std::string_view source);
    // Null when `url` is an absolute http or https URL; else why not. A root URL the client
    // appends paths to (`appended`, an example of one, not empty) must also end in "/".
    static std::optional<std::string> UrlError(std::string_view url, std::string_view appended);

    // Problems of a settings file (Resources/gameSetting.txt), each starting with `file`:
    // errors make it unusable, warnings name keys the client does not read or values of the
    // wrong kind.
    struct SettingsProblems {
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::optional<bool> luaBundleMode;  // when the file says
        std::optional<bool> isUpdate;       // when the file says
    };
    static SettingsProblems CheckSettings(std::string_view file, std::string_view text);
    // Errors of the URL values (keys ending in "Url") of a JSON object document in the settings
    // folder (deploy.json, version.txt), each starting with `file`; other faults are left to
    // the file's own reader.
    static std::vector<std::string> UrlValueErrors(std::string_view file, std::string_view text);
};

}  // namespace marlin_publish
