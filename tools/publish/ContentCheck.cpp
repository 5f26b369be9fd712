/*
 * Checks hand-edited content before it is published and words the problems for the person editing
 * it. Everything passes through JsonError first, so a syntax error is reported with its line and
 * column before any check of meaning. Prefabs then go to the engine's own parser, while settings
 * are compared with a table of known keys. In settings, only text that is not a JSON object is an
 * error; wrong, unknown or missing keys are warnings.
 */
#include "tools/publish/ContentCheck.h"

#include <nlohmann/json.hpp>

#include "app/LogLevel.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextUtil.h"

namespace marlin_publish {

namespace {

using Json = nlohmann::ordered_json;

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's message without its "[json.exception.parse_error.101] parse error at ...: " head.
std::string ShortReason(const std::string& what) {
    // Cuts after the last ": ", so "a: b: c" gives "c". A message without one is kept whole.
    const size_t colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

enum class SettingKind { Bool, Number, LevelName };
struct SettingKey {
    const char* key;
    SettingKind kind;
};
// Used in both directions: to judge each key in the file and to find the keys the file lacks. A
// new setting needs its entry here, or it is reported as unknown.
constexpr SettingKey SETTING_KEYS[] = {
    {"isDebug", SettingKind::Bool},     {"logLevel", SettingKind::LevelName}, {"bundleMode", SettingKind::Bool},
    {"isUpdate", SettingKind::Bool},    {"isGuide", SettingKind::Bool},       {"isOpenGM", SettingKind::Bool},
    {"isSDK", SettingKind::Bool},       {"isSDKLogin", SettingKind::Bool},    {"luaBundleMode", SettingKind::Bool},
    {"isOpenTLog", SettingKind::Bool},  {"isOpenBLog", SettingKind::Bool},    {"originLan", SettingKind::Number},
    {"isRecordGuild", SettingKind::Bool}, {"isOpenLog", SettingKind::Bool},
};

// Accepts a JSON boolean or the words true and false as a string, in either case and with spaces
// around them: " TRUE " counts as true, the number 1 does not. *out is left alone on failure.
bool ReadsAsBool(const Json& v, bool* out) {
    if (v.is_boolean()) {
        *out = v.get<bool>();
        return true;
    }
    if (!v.is_string()) return false;
    // Needs a name of its own, because the trimmed view below points into it.
    const std::string text = v.get<std::string>();
    const std::string_view s = engine::TrimSpace(text);
    if (!engine::EqualsIgnoreCase(s, "true") && !engine::EqualsIgnoreCase(s, "false")) return false;
    *out = engine::EqualsIgnoreCase(s, "true");
    return true;
}

bool IsLevelName(const std::string& name) { return GameCore::ParseLogLevel(name).has_value(); }

}  // namespace

std::optional<std::string> ContentCheck::JsonError(std::string_view text) {
    try {
        // Parsed only to see whether it throws; the value is dropped.
        const Json parsed = Json::parse(text.begin(), text.end());
        (void)parsed;
    } catch (const Json::parse_error& e) {
        return LineAndColumn(text, e.byte) + ": " + ShortReason(e.what());
    }
    return std::nullopt;
}

std::optional<std::string> ContentCheck::PrefabError(std::string_view text) {
    if (auto error = JsonError(text)) return "not valid JSON: " + *error;
    std::string error;
    if (engine::Prefab::Parse("check", text, &error)) return std::nullopt;
    // "Prefab 'check': <object path>: <why>"
    const std::string head = "Prefab 'check': ";
    // The name "check" was made up for the call, so the head that repeats it is removed and the
    // object path and reason remain.
    return error.starts_with(head) ? error.substr(head.size()) : error;
}

ContentCheck::SettingsProblems ContentCheck::CheckSettings(std::string_view text) {
    SettingsProblems problems;
    if (auto error = JsonError(text)) {
        problems.errors.push_back("not valid JSON: " + *error);
        return problems;
    }
    // The same text has just been parsed without an error, so no syntax error can be thrown here.
    const Json json = Json::parse(text.begin(), text.end());
    if (!json.is_object()) {
        problems.errors.push_back("must be one JSON object");
        return problems;
    }
    for (const auto& [key, value] : json.items()) {
        const SettingKey* known = nullptr;
        for (const SettingKey& k : SETTING_KEYS)
            if (key == k.key) known = &k;
        if (!known) {
            // Keys that start with an underscore, and "comment", are accepted as notes and skipped
            // without a warning.
            if (!key.starts_with("_") && key != "comment")
                problems.warnings.push_back("key \"" + key + "\" is not a setting the client reads");
            continue;
        }
        bool flag = false;
        // A number may also be given as any non-empty string, whose text is not examined. `flag`
        // is filled only for boolean settings.
        const bool ok = known->kind == SettingKind::Bool     ? ReadsAsBool(value, &flag)
                        : known->kind == SettingKind::Number ? value.is_number() ||
                                                                   (value.is_string() && !value.get<std::string>().empty())
                                                             : value.is_string() && IsLevelName(value.get<std::string>());
        if (!ok) {
            const char* expected = known->kind == SettingKind::Bool     ? "true or false"
                                   : known->kind == SettingKind::Number ? "a number"
                                                                        : "a log level name (All, Debug, Info, Warn, "
                                                                          "Error, Fatal, Off)";
            problems.warnings.push_back("\"" + key + "\" should be " + expected + "; the client reads " +
                                        value.dump() + " as its default");
        } else if (key == std::string("luaBundleMode")) {
            // Reached only with a readable value, so an invalid one leaves the field as it was
            // initialised.
            problems.luaBundleMode = flag;
        }
    }
    // isOpenLog may be absent without a warning; its value is still checked above when it is
    // present.
    for (const SettingKey& k : SETTING_KEYS)
        if (!json.contains(k.key) && std::string(k.key) != "isOpenLog")
            problems.warnings.push_back("key \"" + std::string(k.key) + "\" is missing (the client takes its default)");
    return problems;
}

}  // namespace marlin_publish
