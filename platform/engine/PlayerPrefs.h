#pragma once
// Stored preferences: int, float and string values by key in one JSON file, written through on
// every change (temporary file, flush, fsync, rename) so a crash leaves the old or the new file,
// never half of one. A file that cannot be read or parsed is renamed aside
// ("<file>.corrupt-<timestamp>"), an error is logged and an empty store is started.
// The file is read on first use. Main thread only.

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // Getters return the fallback when the key is missing or holds another type.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    // Setters replace any value of the key; a failed write is logged and the value stays in
    // memory. Non-finite floats and strings that are not UTF-8 are refused with an error log.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store now; false (logged) when the write failed.
    static bool Save();

    // The file: by default "playerprefs.json" under Application::persistentDataPath(), taken
    // when first used. Setting a path drops the in-memory store; the next use reads that file.
    static void SetFilePath(std::string path);
    static std::string filePath();

private:
    friend class Engine;
    // Forgets the in-memory store and the chosen path (Engine::Reset; as after a restart).
    static void Reset();
};

}  // namespace engine
