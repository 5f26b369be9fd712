#pragma once
// The art-font variants per language: the folder the hot update keeps and the sprite-name
// suffix that replaces "_zh". The language number is (stored code div 100) mod 100.
// Main thread only (the current language reads the stored preferences).

#include <map>
#include <optional>
#include <string>

struct MultiLanguageItem {
    std::string DirName;
    std::string SpriteNameSuffix;
};

class MultiLanguageHelper {
public:
    static const std::map<int, MultiLanguageItem>& Table();
    static int KeyOf(int languageCode) { return (languageCode / 100) % 100; }
    static std::optional<MultiLanguageItem> Find(int key);
    // The stored "multi_language" code, or the settings' origin language when none is stored.
    static int StoredLanguageCode();
    // `name` with a final "_zh" replaced by the suffix of language `key` (unchanged for key 0,
    // names without that ending, and unknown keys).
    static std::string SpriteNameFor(const std::string& name, int key);
};
