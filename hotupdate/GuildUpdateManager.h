#pragma once
// The background download: after a new player has entered the game with only the first-package
// bundles, downloads the rest while the game runs, lets the bundle loader and the scripts move
// the bundles they need now to the front of the queue and wait for them, tells the scripts when
// a download phase has ended ("__G__UPDATEEND__"), and marks the player as an old user
// ("GuildUpdate" = 1) once everything is on the device. Also records, in recording mode, the
// bundles the game loads as a first-package list ("guild.txt" in the data directory).
// Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "hotupdate/ResourcesUpdateState.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class GuildUpdateManager : public GameCore::BehaviourSingleton<GuildUpdateManager> {
public:
    static constexpr const char* GuildFile = "guild";
    // The scripts' global function told about the end of a download phase.
    static constexpr const char* UPDATE_END_FUNCTION = "__G__UPDATEEND__";

    const char* TypeName() const override { return "GuildUpdateManager"; }

    // Starts a background resource update run unless the player is an old user.
    void BeginUpdatePlatform();
    // "GuildUpdate" is 1 (read once, then cached).
    bool IsOldUser();
    // Old user, or nothing left in the download queue.
    bool IsDownloadFinish();
    // The bundle that holds an asset (through the resources facade).
    std::string GetABName(const std::string& name) const;
    bool IsGuildBundle(const std::string& bundlePath) const;

    // Makes the names of a first-package list (a JSON array of strings) the first-package set.
    // False, with an error log and the set unchanged, when the text is empty or not such an array.
    bool SetGuildMap(const std::string& json);
    // The names of a JSON array of strings; nullopt for an empty text, anything else than an
    // array, or an element that is not a string or not a safe relative name (logged).
    std::optional<std::set<std::string>> GetBundleToJson(const std::string& json) const;

    // Moves the bundles behind [[bundle names...], [asset names...], ...] to the front of the
    // waiting queue (first-package bundles left out).
    void ChangeDown(const std::string& json);
    void MoveThredad(const std::vector<std::string>& fileNames);
    // Records a bundle the bundle manager loaded, once, in loading order.
    void AddBundle(const std::string& bundlePath);
    // Writes the recorded names (or `map`'s) as the data directory's "guild.txt".
    void SaveBundleToJson(const std::vector<std::string>* map = nullptr);
    static void dumpDic(const std::map<std::string, bool>* dic, const std::string& tag);
    // The player asks for the complete download during play: shows the update screen again.
    void BeginAllUpdate();
    // Data directory + the name; an empty name is returned unchanged.
    std::string getABFullPath(const std::string& fileName) const;
    // The download queue holds the file.
    bool IsHaveDownload(const std::string& fileName) const;

    // Called by the download manager for every finished download.
    void OnSingleFileFinished(const std::string& fileName, bool success);
    // Runs the callbacks waiting for a bundle that has just been downloaded.
    void DoDownload(const std::string& abName);
    // Calls back (main thread) once the bundle has been downloaded in this run, moving it to
    // the front of the queue; nothing for an empty name or a bundle already downloaded.
    void DownloadABAsync(const std::string& abName, std::function<void()> onComplete);
    // End of a download phase: 2 starts the background run, anything else tells the scripts.
    void UpdateEnd(int32_t updateType);
    // Listener of the background runs.
    void OnResourcesUpdateStateChanged(bool isFinish, ResUpdate::ResourcesUpdateState state,
                                       const engine::Value& param);
    void OnResUpdateProgress(const engine::Value& /*progress*/) {}

    bool customUpdate() const { return m_customUpdate; }
    void set_customUpdate(bool value) { m_customUpdate = value; }
    void SetCustom(bool isUpdate) { m_customUpdate = isUpdate; }
    bool oldUserUpdate() const { return _oldUserUpdate; }
    void set_oldUserUpdate(bool value) { _oldUserUpdate = value; }

    const std::set<std::string>& guildNames() const { return guildMap; }
    const std::vector<std::string>& LoadedBundles() const { return bundleMap; }
    const std::set<std::string>& downloadedBundles() const { return abDownloadMap; }

    // Seam: resources/ cannot include this layer, so start-up installs these queries into
    // ResMgr::BundleDownloadQueries (until then the loader assumes nothing is pending).
    static void InstallBundleDownloadQueries();

    static void Describe(auto& d) {
        using M = GuildUpdateManager;
        d.Class("GameLogic.GuildUpdateManager",
                "The background download of the bundles a new player lacks, with queue moves, waits and recording");
        d.StaticReadOnly("Instance", "the one background download (made on first use)", [] { return M::Instance(); });
        d.Method("BeginUpdatePlatform", "starts the background download when the player is a new user",
                 &M::BeginUpdatePlatform);
        d.Method("IsOldUser", "whether the player is an old user, with every bundle on the device", &M::IsOldUser);
        d.Method("IsDownloadFinish", "old user, or nothing left in the download queue", &M::IsDownloadFinish);
        d.Method("GetABName", "the bundle that holds an asset", &M::GetABName);
        d.Method("IsGuildBundle", "whether a bundle belongs to the first package", &M::IsGuildBundle);
        d.Method("SetGuildMap", "reads the first package's bundle list from JSON; false when it does not parse",
                 &M::SetGuildMap);
        d.Method("ChangeDown", "moves the bundles of a JSON list to the front of the queue", &M::ChangeDown);
        d.Method("MoveThredad", "moves the named files to the front of the queue", &M::MoveThredad);
        d.Method("AddBundle", "records a loaded bundle (recording mode)", &M::AddBundle);
        d.Method("SaveBundleToJson", "writes the recorded bundles as a first-package list",
                 [](M& m) { m.SaveBundleToJson(nullptr); });
        d.Method("BeginAllUpdate", "opens the update screen for the complete download", &M::BeginAllUpdate);
        d.Method("getABFullPath", "the data directory path of a bundle file", &M::getABFullPath);
        d.Method("IsHaveDownload", "whether the download queue holds a file", &M::IsHaveDownload);
        d.Method("DownloadABAsync", "moves a bundle to the front and calls back once it is on the device",
                 [](M& m, const std::string& abName, engine::CallablePtr onComplete) {
                     m.DownloadABAsync(abName, [onComplete] {
                         if (onComplete && onComplete->IsValid()) onComplete->Call({});
                     });
                 });
        d.Method("UpdateEnd", "tells the scripts a download phase has ended", &M::UpdateEnd);
        d.Method("SetCustom", "sets whether the player asked for the complete download", &M::SetCustom);
        d.Property("customUpdate", "the player asked for the complete download",
                   [](const M& m) { return m.customUpdate(); }, [](M& m, bool value) { m.set_customUpdate(value); });
        d.ReadOnly("oldUserUpdate", "the update screen runs for an old user's complete download",
                   [](const M& m) { return m.oldUserUpdate(); });
    }

private:
    std::set<std::string> guildMap;
    std::vector<std::string> bundleMap;  // loaded during this run, first load first
    std::set<std::string> bundleSet;     // the same names, for the once-only test
    std::set<std::string> abDownloadMap;
    std::map<std::string, std::vector<std::function<void()>>> waitingCB;
    std::optional<bool> _isOldUser;
    bool m_customUpdate = false;
    bool _oldUserUpdate = false;
};

}  // namespace GameLogic
