/*
 * Maps a language key to its art-font entry through a fixed table built on first use, and derives
 * sprite names from it.
 */
#include "ui/MultiLanguageHelper.h"

#include "app/AppConst.h"
#include "platform/engine/PlayerPrefs.h"

const std::map<int, MultiLanguageItem>& MultiLanguageHelper::Table() {
    static const std::map<int, MultiLanguageItem> table = {
        {0, {"artfont_zh", "_zh"}}, {1, {"artfont_en", "_en"}}, {2, {"artfont_jp", "_jp"}}, {3, {"artfont_kr", "_kr"}}};
    return table;
}

std::optional<MultiLanguageItem> MultiLanguageHelper::Find(int key) {
    auto it = Table().find(key);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

int MultiLanguageHelper::StoredLanguageCode() {
    return engine::PlayerPrefs::GetInt("multi_language", GameLogic::AppConst::originLan);
}

std::string MultiLanguageHelper::SpriteNameFor(const std::string& name, int key) {
    static const std::string kChinese = "_zh";
    // The length test comes first because size() - 3 would wrap around for shorter names. With key
    // 1, "title_zh" becomes "title_en".
    if (key == 0 || name.size() < kChinese.size() || name.compare(name.size() - 3, 3, kChinese) != 0) return name;
    auto item = Find(key);
    if (!item) return name;
    return name.substr(0, name.size() - 3) + item->SpriteNameSuffix;
}
