/*
 * Keeps the update screen's texts in a JSON table in memory and looks them up by key for the
 * language stored in the preferences. InitLanguagedictionary passes its text to ReadJson, which
 * replaces the table, and GetLanguageChValBykey reads that table afresh on each call. Both public
 * entry points turn exceptions into log lines, so the screen keeps running with a bad table.
 */
#include "hotupdate/SLanguageMoreLanguageMgr.h"

#include <exception>
#include <stdexcept>

#include "app/AppConst.h"
#include "app/XDebug.h"
#include "platform/engine/PlayerPrefs.h"

namespace GameLogic {

namespace {

void InGameLog(const std::string& text) { XDebug::Log::l(engine::ValueArray{engine::Value(text)}); }

}  // namespace

void SLanguageMoreLanguageMgr::InitLanguagedictionary(const std::string& json) {
    if (json.empty()) {
        InGameLog("language.txt is no exist get the default");
        return;
    }
    try {
        ReadJson(json);
    } catch (const std::exception& e) {
        InGameLog(std::string("[SLanguageMoreLanguageMgr] ") + e.what());
    }
}

void SLanguageMoreLanguageMgr::ReadJson(const std::string& json) {
    InGameLog(json);
    // Parse first, so a bad text leaves the previous table in place.
    nlohmann::json parsed = nlohmann::json::parse(json);
    // Reached only when parsing succeeded. The parse error itself leaves this method as an
    // exception, so a direct caller has to catch it.
    jData = std::move(parsed);
}

std::string SLanguageMoreLanguageMgr::GetLanguageChValBykey(more_language key) {
    try {
        // The hundreds and thousands digits select the array position: 300 gives 3, while 10200
        // gives 102 and then 2. A negative type can give a negative position, which is refused
        // before the cast to size_t.
        const int position = (GetLanguageType() / 100) % 100;
        if (!jData.is_array()) throw std::runtime_error("the language table is not loaded");
        if (position < 0 || static_cast<size_t>(position) >= jData.size())
            throw std::out_of_range("no language at position " + std::to_string(position));
        const nlohmann::json& language = jData[static_cast<size_t>(position)];
        const std::string number = std::to_string(static_cast<int>(key));
        // The key is tested first because operator[] on a const JSON object must not be used with
        // a missing key.
        if (!language.is_object() || !language.contains(number) || !language[number].is_string())
            throw std::out_of_range("no text for key " + number);
        lastGoodText_ = language[number].get<std::string>();
    } catch (const std::exception& e) {
        InGameLog(std::string("[SLanguageMoreLanguageMgr] ") + e.what());
    }
    return lastGoodText_;
}

int SLanguageMoreLanguageMgr::GetLanguageType() const {
    return engine::PlayerPrefs::GetInt("multi_language", AppConst::originLan);
}

std::string SLanguageMoreLanguageMgr::LanguageFilePath() const { return AppConst::PersistentDataPath + "Language.json"; }

void SLanguageMoreLanguageMgr::Clear() {
    jData = nlohmann::json();
    lastGoodText_.clear();
}

}  // namespace GameLogic
