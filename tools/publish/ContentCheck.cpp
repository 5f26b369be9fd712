/*
 * Judges text already in memory, Lua source, JSON documents and URLs, and hands back readable
 * problems instead of throwing or printing. JSON goes through JsonError first, which turns parser
 * exceptions into messages; CheckSettings relies on that before it parses the same text again. The
 * settings rules come from one table of keys and kinds, which drives the value tests, the spelling
 * suggestions and the search for missing keys. No state is kept between calls.
 */
#include "tools/publish/ContentCheck.h"

#include <lua.hpp>

#include <memory>

#include <nlohmann/json.hpp>

#include "app/DeploymentSettings.h"
#include "app/LogLevel.h"
#include "platform/engine/NameSuggestion.h"
#include "platform/engine/TextUtil.h"

namespace marlin_publish {

namespace {

using Json = nlohmann::ordered_json;

// ":<line>:<column>" of the byte the parser stopped at (counted from 1).
std::string LineAndColumn(std::string_view text, size_t byte) {
    // Columns count bytes, not characters. For a first line holding only "{", then " x" with the
    // parser stopped at byte 4, the loop passes three bytes and the result is ":2:2", the place of
    // the x.
    size_t line = 1;
    size_t column = 1;
    // Written as i + 1 < byte rather than i < byte - 1, because byte is unsigned and 0 would wrap
    // round; with 0 the answer stays ":1:1".
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The parser's message without its "[json.exception.parse_error.101] parse error at ...: " head.
std::string ShortReason(const std::string& what) {
    const size_t colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Picks the value test and the wording of the warning in CheckSettings, so a new kind needs a
// branch in both places there.
enum class SettingKind { Bool, Number, LevelName };
struct SettingKey {
    const char* key;
    SettingKind kind;
};
// A key added here is at once recognized, offered as a suggestion for misspelled keys and reported
// when a settings file lacks it, except isOpenLog, which CheckSettings lets be absent.
constexpr SettingKey SETTING_KEYS[] = {
    {"isDebug", SettingKind::Bool},     {"logLevel", SettingKind::LevelName}, {"bundleMode", SettingKind::Bool},
    {"isUpdate", SettingKind::Bool},    {"isGuide", SettingKind::Bool},       {"isOpenGM", SettingKind::Bool},
    {"isSDK", SettingKind::Bool},       {"isSDKLogin", SettingKind::Bool},    {"luaBundleMode", SettingKind::Bool},
    {"isOpenTLog", SettingKind::Bool},  {"isOpenBLog", SettingKind::Bool},    {"originLan", SettingKind::Number},
    {"isRecordGuild", SettingKind::Bool}, {"isOpenLog", SettingKind::Bool},
};

// Accepts a JSON boolean or a string that reads true or false in any letter case once trimmed, so
// "True" gives true while the number 1 is refused. *out is written only when the result is true.
bool ReadsAsBool(const Json& v, bool* out) {
    if (v.is_boolean()) {
        *out = v.get<bool>();
        return true;
    }
    if (!v.is_string()) return false;
    const std::string text = v.get<std::string>();
    const std::string_view s = engine::TrimSpace(text);
    if (!engine::EqualsIgnoreCase(s, "true") && !engine::EqualsIgnoreCase(s, "false")) return false;
    *out = engine::EqualsIgnoreCase(s, "true");
    return true;
}

bool IsLevelName(const std::string& name) { return GameCore::ParseLogLevel(name).has_value(); }

std::string NearestSettingKey(const std::string& key) {
    std::vector<std::string> keys;
    for (const SettingKey& k : SETTING_KEYS) keys.emplace_back(k.key);
    return engine::NameSuggestion::Nearest(key, keys);
}

}  // namespace

std::optional<std::string> ContentCheck::JsonError(std::string_view file, std::string_view text) {
    try {
        // Parsing is done only for its exceptions. The parse_error handler has to stand before the
        // one for its base class, since only parse_error carries the byte offset that gives a line
        // and column.
        const Json parsed = Json::parse(text.begin(), text.end());
        (void)parsed;
    } catch (const Json::parse_error& e) {
        return std::string(file) + LineAndColumn(text, e.byte) + ": not valid JSON: " + ShortReason(e.what());
    } catch (const Json::exception& e) {  // a number too large for a double, say
        return std::string(file) + ": not valid JSON: " + ShortReason(e.what());
    }
    return std::nullopt;
}

// Each call compiles in a Lua state of its own, so nothing carries over from one script to the
// next, and the unique_ptr closes the state on every return.
std::optional<std::string> ContentCheck::LuaError(std::string_view file, std::string_view source) {
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    if (!state) return std::string(file) + ": cannot start LuaJIT to compile it";
    // "@name" makes LuaJIT name the chunk by the content file, as "name:line: why".
    const std::string chunkName = "@" + std::string(file);
    if (luaL_loadbuffer(state.get(), source.data(), source.size(), chunkName.c_str()) == 0) return std::nullopt;
    // The message is memory of the Lua state, so it is copied into a std::string before the state
    // closes. It is null when the error value is neither a string nor a number.
    const char* message = lua_tostring(state.get(), -1);
    return message ? std::string(message) : std::string(file) + ": does not compile";
}

std::optional<std::string> ContentCheck::UrlError(std::string_view url, std::string_view appended) {
    // Holds the length of the matched prefix, with 0 meaning neither matched; the match is
    // case-sensitive.
    const size_t scheme = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
    if (scheme == 0) return "\"" + std::string(url) + "\" is not an absolute http:// or https:// URL";
    if (!GameLogic::DeploymentSettings::IsUrlShape(url)) return "\"" + std::string(url) + "\" holds spaces or control characters";
    const std::string_view rest = url.substr(scheme);
    if (rest.empty() || rest.front() == '/') return "\"" + std::string(url) + "\" names no host";
    if (!appended.empty() && !url.ends_with("/"))
        return "\"" + std::string(url) + "\" lacks the final \"/\": the client appends names to it and would ask for \"" +
               std::string(url) + std::string(appended) + "\"";
    return std::nullopt;
}

ContentCheck::SettingsProblems ContentCheck::CheckSettings(std::string_view file, std::string_view text) {
    SettingsProblems problems;
    // Returning here is what lets the parse below run without a handler, as the same text has just
    // parsed.
    if (auto error = JsonError(file, text)) {
        problems.errors.push_back(*error);
        return problems;
    }
    const std::string at = std::string(file) + ": ";
    const Json json = Json::parse(text.begin(), text.end());
    if (!json.is_object()) {
        problems.errors.push_back(at + "must be one JSON object");
        return problems;
    }
    for (const auto& [key, value] : json.items()) {
        const SettingKey* known = nullptr;
        for (const SettingKey& k : SETTING_KEYS)
            if (key == k.key) known = &k;
        if (!known) {
            // Keys starting with "_" and the key "comment" pass without a warning, which leaves
            // room for notes in the file.
            if (!key.starts_with("_") && key != "comment")
                problems.warnings.push_back(at + "key \"" + key + "\" is not a setting the client reads" +
                                            engine::NameSuggestion::Phrase(NearestSettingKey(key)));
            continue;
        }
        // Only the Bool test writes this. The branches that copy it are for keys listed as Bool
        // and run only when the test passed, so the starting value is never taken for a setting.
        bool flag = false;
        const bool ok = known->kind == SettingKind::Bool     ? ReadsAsBool(value, &flag)
                        : known->kind == SettingKind::Number ? value.is_number() ||
                                                                   (value.is_string() && !value.get<std::string>().empty())
                                                             : value.is_string() && IsLevelName(value.get<std::string>());
        // A value of the wrong kind is only a warning, and it leaves luaBundleMode or isUpdate
        // unset, just as if the key were absent.
        if (!ok) {
            const char* expected = known->kind == SettingKind::Bool     ? "true or false"
                                   : known->kind == SettingKind::Number ? "a number"
                                                                        : "a log level name (All, Debug, Info, Warn, "
                                                                          "Error, Fatal, Off)";
            problems.warnings.push_back(at + "\"" + key + "\" should be " + expected + "; the client reads " +
                                        value.dump() + " as its default");
        } else if (key == std::string("luaBundleMode")) {
            problems.luaBundleMode = flag;
        } else if (key == std::string("isUpdate")) {
            problems.isUpdate = flag;
        }
    }
    // The loop over the file's own keys cannot notice absent ones, so a second pass goes over the
    // table.
    for (const SettingKey& k : SETTING_KEYS)
        if (!json.contains(k.key) && std::string(k.key) != "isOpenLog")
            problems.warnings.push_back(at + "key \"" + std::string(k.key) + "\" is missing (the client takes its default)");
    return problems;
}

std::vector<std::string> ContentCheck::UrlValueErrors(std::string_view file, std::string_view text) {
    std::vector<std::string> errors;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so
    // such text returns no errors here. Callers that want it reported run JsonError first.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object()) return errors;
    for (const auto& [key, value] : json.items()) {
        // Only top-level keys are looked at, and the "Url" ending is case-sensitive. An empty
        // value counts as no URL given and is passed over.
        if (!key.ends_with("Url") || !value.is_string() || value.get<std::string>().empty()) continue;
        if (auto problem = UrlError(value.get<std::string>(), ""))
            errors.push_back(std::string(file) + ": \"" + key + "\": " + *problem);
    }
    return errors;
}

}  // namespace marlin_publish
