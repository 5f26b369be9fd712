#pragma once
// Stored preferences: int, float and string values by key in one JSON file, written through on
// every change (temporary file, flush, fsync, rename) so a crash leaves the old or the new file,
// never half of one. A file that cannot be read or parsed is renamed aside
// ("<file>.corrupt-<timestamp>"), an error is logged and an empty store is started.
// The file is read on first use. Main thread only.

#include <string>
#include <string_view>
#include <optional>

namespace engine {

class PlayerPrefs {
public:
    static void Describe(auto& d) {
        using P = PlayerPrefs;
        d.Class("engine.PlayerPrefs", "Stored preferences: numbers and text by key, written through to a file");
        d.StaticFunction("GetInt", "the whole number under a key, or the fallback (0)",
                         [](std::string_view k, std::optional<int> f) { return P::GetInt(k, f.value_or(0)); });
        d.StaticFunction("GetFloat", "the number under a key, or the fallback (0)",
                         [](std::string_view k, std::optional<float> f) { return P::GetFloat(k, f.value_or(0.0f)); });
        d.StaticFunction("GetString", "the text under a key, or the fallback (\"\")",
                         [](std::string_view k, std::optional<std::string> f) { return P::GetString(k, f.value_or("")); });
        d.StaticFunction("SetInt", "stores a whole number", &P::SetInt);
        d.StaticFunction("SetFloat", "stores a number", &P::SetFloat);
        d.StaticFunction("SetString", "stores a text", &P::SetString);
        d.StaticFunction("HasKey", "a value is stored under the key", &P::HasKey);
        d.StaticFunction("DeleteKey", "removes a key", &P::DeleteKey);
        d.StaticFunction("DeleteAll", "removes every key", &P::DeleteAll);
        d.StaticFunction("Save", "writes the file now; false when it could not be written", &P::Save);
    }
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
