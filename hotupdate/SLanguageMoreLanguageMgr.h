#pragma once
// Every text of the update screen by key, in the selected language: the language table is a
// JSON array with one object per language, mapping key numbers ("0".."26") to texts. A failed
// lookup returns the last good text (empty at first) and writes the reason to the in-game log.
// Plain singleton; main thread only.

#include <string>

#include <nlohmann/json.hpp>

#include "app/Singleton.h"
#include "hotupdate/more_language.h"

namespace GameLogic {

class SLanguageMoreLanguageMgr : public GameCore::Singleton<SLanguageMoreLanguageMgr> {
public:
    // An empty text keeps the current table (and says so); a text that does not parse keeps it
    // too, with the parse error in the in-game log.
    void InitLanguagedictionary(const std::string& json);
    void ReadJson(const std::string& json);

    // The text of `key` in the current language; the last good text on any failure.
    std::string GetLanguageChValBykey(more_language key);
    // The stored preference "multi_language", default AppConst.originLan.
    int GetLanguageType() const;
    // Data directory + "Language.json"; not read by this system.
    std::string LanguageFilePath() const;
    void InitData() {}
    void InitLanguageConfig() {}

    // Drops the table and the last good text (a new screen in tests, a restart).
    void Clear();

private:
    nlohmann::json jData;
    std::string lastGoodText_;
};

}  // namespace GameLogic
