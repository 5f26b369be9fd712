/*
 * Loads the packaged version record, answers lookups from the external record before it, and
 * writes the record in use to the data directory after an update. InitVersions has to come before
 * SaveVersion, which does nothing while neither record is set. SaveVersion edits the record in
 * memory and then writes all of it.
 */
#include "hotupdate/VersionManager.h"

#include <charconv>
#include <exception>
#include <vector>

#include "app/AppConst.h"
#include "app/FileUtils.h"
#include "app/Util.h"
#include "hotupdate/UpdateRecordCheck.h"
#include "platform/engine/Debug.h"

namespace GameLogic {

namespace {

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// A 32-bit decimal integer with an optional sign and nothing else.
std::optional<int32_t> ParseInt32(std::string_view text) {
    // std::from_chars takes a leading minus but no plus, so one plus is dropped here and "+7"
    // reads as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check turns away "3a", where parsing stops after the 3; a number beyond 32 bits
    // fails through `ec`.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string VersionManager::VersionsFilePath() { return AppConst::PersistentDataPath + AppConst::GameVersionFile; }

void VersionManager::Initialize() { InitVersions(); }

void VersionManager::InitVersions() {
    try {
        std::optional<std::string> text = Util::LoadStreamingText(PACKAGED_RECORD, true);
        engine::Debug::Log(std::string("[VersionManager] Initialize, packaged version record: ") +
                           (text ? *text : std::string("(none)")));
        auto record = std::make_shared<Version>(text ? *text : std::string());
        if (!text)
            engine::Debug::LogError(std::string("[VersionManager] packaged ") + PACKAGED_RECORD + " is missing");
        else if (!record->HasInfo())
            engine::Debug::LogError(std::string("[VersionManager] packaged ") + PACKAGED_RECORD +
                                    " is not a JSON object");
        // Assigned last, so an exception above leaves the previous record in place. A missing file
        // still gives a non-null record, without values.
        internalVersion = std::move(record);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[VersionManager] InitVersions failed: ") + e.what());
    }
}

std::optional<std::string> VersionManager::GetLocalVersion() const {
    // An external record without "version" gives nullopt here, whereas GetVersionInfo goes on to
    // the packaged record.
    if (externalVersion) return externalVersion->GetInfo("version");
    if (internalVersion) return internalVersion->GetInfo("version");
    return std::nullopt;
}

std::optional<std::string> VersionManager::GetVersionInfo(std::string_view key) const {
    if (externalVersion) {
        if (auto value = externalVersion->GetInfo(key)) return value;
    }
    return GetVersionInfoStream(key);
}

std::optional<std::string> VersionManager::GetVersionInfoStream(std::string_view key) const {
    return internalVersion ? internalVersion->GetInfo(key) : std::nullopt;
}

namespace {

// A signed update's record goes into the same file, so one atomic replacement moves the version
// and the rollback guard together.
void KeepUpdateRecord(Version& record, const ResUpdate::VersionPar& vp) {
    // Both parts are needed. An unsigned result touches neither key, so a sequence already in the
    // record stays.
    if (!vp.updateSequence || !vp.updateRecord) return;
    record.SetInfo(ResUpdate::UpdateRecordCheck::SEQUENCE_KEY, std::to_string(*vp.updateSequence));
    record.SetInfo(ResUpdate::UpdateRecordCheck::RECORD_KEY, *vp.updateRecord);
}

}  // namespace

void VersionManager::SaveVersion(const ResUpdate::VersionPar& vp) {
    if (externalVersion) {
        engine::Debug::LogWarning("Save Vertion Before " + externalVersion->ToJson());
        engine::Debug::Log(vp.version);
        engine::Debug::Log(vp.sdkLodingUrl.value_or(""));
        externalVersion->SetInfo("version", vp.version);
        externalVersion->SetInfo("sdkLodingUrl", vp.sdkLodingUrl.value_or(""));
        KeepUpdateRecord(*externalVersion, vp);
        SaveToFiles(*externalVersion);
        engine::Debug::LogWarning("Save Vertion Final " + externalVersion->ToJson());
    } else if (internalVersion) {
        internalVersion->SetInfo("version", vp.version);
        KeepUpdateRecord(*internalVersion, vp);
        // The whole record is written, so packaged members such as "packageVersion" land in the
        // file beside the new version.
        SaveToFiles(*internalVersion);
    }
}

bool VersionManager::SaveToFiles(const Version& version) {
    const std::string path = VersionsFilePath();
    try {
        GameCore::FileUtils::WriteAllText(path, version.ToJson());
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError("[VersionManager] cannot write " + path + ": " + e.what());
        return false;
    }
}

// Tells where two versions differ, not which is newer: "1.2.3" against "1.3.0" gives 2, either way
// round. "1.2" against "1.2.0" gives -1 for the part counts, while "1.02" equals "1.2" because
// parts compare as numbers. Parts after the first difference are not parsed, so "1.x" against
// "2.x" gives 1.
int VersionManager::VersionCompare(std::string_view ver1, std::string_view ver2) {
    const auto parts1 = SplitAtDots(ver1);
    const auto parts2 = SplitAtDots(ver2);
    if (parts1.size() != parts2.size()) return -1;
    for (size_t i = 0; i < parts1.size(); ++i) {
        auto a = ParseInt32(parts1[i]);
        auto b = ParseInt32(parts2[i]);
        if (!a || !b) return -1;
        if (*a != *b) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool VersionManager::CheckPackageVersionSame(const std::optional<std::string>& checkVersion) {
    const VersionManager* manager = Instance();
    // With no packaged record loaded, only an absent version counts as the same.
    if (!manager->internalVersion) return !checkVersion.has_value();
    const std::optional<std::string> packaged = manager->internalVersion->GetInfo("packageVersion");
    if (!packaged && !checkVersion) return true;
    if (!packaged || !checkVersion) return false;
    return *packaged == *checkVersion;
}

}  // namespace GameLogic
