#pragma once
// Owner of the version records: the packaged one ("Resources/version.txt" in the package's
// platform folder) and an external one that takes precedence when present (nothing loads it,
// so reads fall back to the packaged record). Saves the record of a successful update to the
// data directory's "version.txt". Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/LuaArgs.h"
#include "app/Singleton.h"
#include "hotupdate/Version.h"
#include "hotupdate/VersionPar.h"

namespace GameLogic {

class VersionManager : public GameCore::Singleton<VersionManager> {
public:
    static constexpr const char* VersionsFile = "version";
    static constexpr const char* PACKAGED_RECORD = "Resources/version.txt";

    // Public so that diagnostics can read the packaged record on a private instance.
    VersionManager() = default;

    std::shared_ptr<Version> internalVersion;
    std::shared_ptr<Version> externalVersion;

    // Data directory + "version.txt".
    static std::string VersionsFilePath();

    void Initialize();
    // Reads and logs the packaged record; a missing record or one that is not a JSON object is
    // logged as an error and gives a record without values.
    void InitVersions();

    // "version" of the external record if there is one, else of the packaged record.
    std::optional<std::string> GetLocalVersion() const;
    std::optional<std::string> GetVersionInfo(std::string_view key) const;
    // The packaged record's value only.
    std::optional<std::string> GetVersionInfoStream(std::string_view key) const;

    // Records a successful update (see the class comment) and writes the record out; a signed
    // update's accepted record and sequence ride along in the same write ("updateRecord",
    // "updateSequence"), so the version and the rollback guard change together.
    void SaveVersion(const ResUpdate::VersionPar& vp);
    // Replaces the data directory's "version.txt" with the record's JSON. False, with an error
    // log naming the file, when it cannot be written (the old file then stays as it was).
    bool SaveToFiles(const Version& version);

    // Where two dotted versions first differ: 0 equal, i+1 for the first differing part i, -1
    // when the part counts differ or a part is not a 32-bit decimal number.
    static int VersionCompare(std::string_view ver1, std::string_view ver2);
    // Whether `checkVersion` equals the packaged record's "packageVersion" (two absent values
    // count as equal).
    static bool CheckPackageVersionSame(const std::optional<std::string>& checkVersion);

    static void Describe(auto& d) {
        using M = VersionManager;
        d.Class("GameLogic.VersionManager", "Owner of the version records: the local version, record values, saving a result");
        d.StaticReadOnly("Instance", "the one version manager", [] { return Shared(M::Instance()); });
        d.StaticReadOnly("VersionsFilePath", "the data directory's version record file",
                         [] { return M::VersionsFilePath(); });
        d.Method("Initialize", "reads the version records", &M::Initialize);
        d.Method("InitVersions", "reads and logs the packaged record", &M::InitVersions);
        d.Method("GetLocalVersion", "the external record's version, else the packaged one's", &M::GetLocalVersion);
        d.Method("GetVersionInfo", "a record value by key, the external record first",
                 [](M& m, const std::string& key) { return m.GetVersionInfo(key); });
        d.Method("GetVersionInfoStream", "a value of the packaged record by key",
                 [](M& m, const std::string& key) { return m.GetVersionInfoStream(key); });
        d.Method("SaveVersion", "records a successful update and writes the record out",
                 [](M& m, const std::string& version, std::optional<std::string> sdkLodingUrl) {
                     m.SaveVersion(ResUpdate::VersionPar{version, std::move(sdkLodingUrl)});
                 });
        d.StaticFunction("VersionCompare", "where two dotted versions first differ: 0 equal, part+1, -1 incomparable",
                         [](const std::string& a, const std::string& b) { return M::VersionCompare(a, b); });
        d.StaticFunction("CheckPackageVersionSame", "whether a version equals the packaged record's package version",
                         [](std::optional<std::string> version) { return M::CheckPackageVersionSame(version); });
    }
};

}  // namespace GameLogic
