/*
 * Keeps preferences as one flat JSON object in memory, loaded from its file on first use and
 * written back whole after each change. Reads go through Get and sets through Put, both of which
 * call EnsureLoaded first. A file that cannot be read is renamed out of the way and the store
 * starts empty; if the rename fails, writing is blocked but the values in memory still work. All
 * state sits in one unlocked PrefsState.
 */
#include "platform/engine/PlayerPrefs.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct PrefsState {
    bool loaded = false;
    std::string explicitPath;  // empty: the default under persistentDataPath
    std::string activePath;    // the file the loaded store belongs to
    // Must stay a JSON object, not null: erasing a key from a null value throws.
    nlohmann::json store = nlohmann::json::object();
    // Set when an unreadable file could not be moved aside: writing would overwrite it.
    bool writesBlocked = false;
};
PrefsState& S() {
    static PrefsState* state = new PrefsState;  // never freed: outlives every static user
    return *state;
}

// Reads the global errno, so call it right after the failure, before another library call can
// change it.
std::string Errno() { return std::strerror(errno); }

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Booleans, null, arrays and nested objects are refused, which keeps the store flat.
bool ValidStoredValue(const nlohmann::json& v) {
    return v.is_number_integer() || v.is_number_float() || v.is_string();
}

// Why the text is not a preferences store; empty when it is one.
std::string CheckStore(const std::string& text, nlohmann::json& out) {
    // The last argument turns exceptions off; bad text yields a discarded value instead.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) return "not valid JSON";
    if (!out.is_object()) return "not a JSON object";
    for (const auto& [key, value] : out.items())
        if (!ValidStoredValue(value)) return "key '" + key + "' holds an unsupported value";
    return {};
}

void SetAside(const fs::path& path, const std::string& reason) {
    std::error_code ec;
    fs::path aside = path;
    aside += ".corrupt-" + Timestamp();
    // Timestamps have one-second resolution, so a second bad file within the same second gets the
    // suffix -1, the next -2, up to -999.
    for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) {
        aside = path;
        aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        // The bad file is still at the path, so WriteStore must refuse to replace it.
        S().writesBlocked = true;
        Debug::LogError("PlayerPrefs: " + path.string() + " is unreadable (" + reason + ") and could not be moved aside (" +
                        ec.message() + "); preferences will not be written to it");
        return;
    }
    Debug::LogError("PlayerPrefs: " + path.string() + " is unreadable (" + reason + "); kept as " + aside.string() +
                    " and starting with empty preferences");
}

void Load(const fs::path& path) {
    // Emptied first, so every early return below leaves a usable empty store.
    S().store = nlohmann::json::object();
    // Leftovers of writes cut short by a crash; the target file itself is whole.
    AtomicFileWriter::RemoveStaleTemporariesOf(path);
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    if (!fs::is_regular_file(path, ec)) {
        SetAside(path, "not a regular file");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        // An empty file also lands here: a whole store is never empty text.
        SetAside(path, in ? "empty or unreadable" : "cannot be opened: " + Errno());
        return;
    }
    nlohmann::json parsed;
    std::string problem = CheckStore(text.str(), parsed);
    if (!problem.empty()) {
        SetAside(path, problem);
        return;
    }
    S().store = std::move(parsed);
}

void EnsureLoaded() {
    PrefsState& s = S();
    if (s.loaded) return;
    // Asked before loaded is set: once it is set, filePath returns activePath, which would still
    // be empty here.
    s.activePath = PlayerPrefs::filePath();
    s.loaded = true;
    // Cleared before Load, since Load may set it through SetAside.
    s.writesBlocked = false;
    Load(s.activePath);
}

// Through the atomic writer: a cut-short write leaves the previous store whole.
bool WriteStore() {
    PrefsState& s = S();
    const fs::path path = s.activePath;
    if (s.writesBlocked) {
        Debug::LogError("PlayerPrefs: not writing " + path.string() + ": it holds unreadable preferences");
        return false;
    }
    std::error_code ec;
    // A failure to create the directory is not reported here; the write that follows reports its
    // own result.
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    std::string what;
    if (auto failure = AtomicFileWriter::WriteFile(path, s.store.dump(1, '\t'), &what)) {
        Debug::LogError("PlayerPrefs: could not write " + path.string() + " (" + what + "): " + failure.message());
        return false;
    }
    return true;
}

// JSON output fails on text that is not UTF-8; refuse it before it enters the store.
bool Encodable(std::string_view key, const nlohmann::json& value) {
    try {
        (void)nlohmann::json(std::string(key)).dump();
        (void)value.dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        Debug::LogError("PlayerPrefs: key or value of '" + std::string(key) + "' is not valid UTF-8; not stored");
        return false;
    }
}

// The value enters memory before the write, and the write's result is dropped. After a failed
// write, getters still return the new value, and the next successful write includes it.
void Put(std::string_view key, nlohmann::json value) {
    EnsureLoaded();
    if (!Encodable(key, value)) return;
    S().store[std::string(key)] = std::move(value);
    WriteStore();
}

// The pointer refers into the store and is valid only until the store changes; callers read it at
// once.
const nlohmann::json* Get(std::string_view key) {
    EnsureLoaded();
    auto it = S().store.find(std::string(key));
    return it == S().store.end() ? nullptr : &*it;
}
}  // namespace

// Types are not converted: a stored 1.0 gives the fallback, and so does 3000000000, which is
// beyond int.
int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    const nlohmann::json* v = Get(key);
    if (!v || !v->is_number_integer()) return fallback;
    // Above INT64_MAX the stored number is unsigned and would wrap when read as signed.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return fallback;
    int64_t n = v->get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(n);
}

// A number saved by SetInt is an integer in the store, so reading it here gives the fallback.
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    const nlohmann::json* v = Get(key);
    if (!v || !v->is_number_float()) return fallback;
    return static_cast<float>(v->get<double>());
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    const nlohmann::json* v = Get(key);
    if (!v || !v->is_string()) return std::string(fallback);
    return v->get<std::string>();
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: stored, they would turn the file unreadable.
    if (!std::isfinite(value)) {
        Debug::LogError("PlayerPrefs: refused a non-finite float for '" + std::string(key) + "'");
        return;
    }
    // Widening to double is exact, so GetFloat's narrowing returns the same float.
    Put(key, static_cast<double>(value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return Get(key) != nullptr; }

void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureLoaded();
    // Deleting an absent key leaves the file untouched.
    if (S().store.erase(std::string(key)) > 0) WriteStore();
}

void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    S().store = nlohmann::json::object();
    WriteStore();
}

// Sets and deletes have already written, so this mainly retries a failed write, and it is the one
// call that returns the outcome.
bool PlayerPrefs::Save() {
    EnsureLoaded();
    return WriteStore();
}

void PlayerPrefs::SetFilePath(std::string path) {
    // Reset comes first because it also clears explicitPath. The new file is read at the next
    // access, not here.
    Reset();
    S().explicitPath = std::move(path);
}

std::string PlayerPrefs::filePath() {
    // While a store is loaded its own path wins, so a later change of the persistent data path
    // does not redirect it.
    if (S().loaded) return S().activePath;
    if (!S().explicitPath.empty()) return S().explicitPath;
    return (fs::path(Application::persistentDataPath()) / "playerprefs.json").string();
}

// Drops the memory state without writing, including a path set by SetFilePath; the next access
// loads from disk again.
void PlayerPrefs::Reset() { S() = PrefsState{}; }

}  // namespace engine
