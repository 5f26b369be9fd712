#pragma once
// The background download of the bundles a new player did not need to enter the game.
// Placeholder: the background download is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class GuildUpdateManager : public GameCore::BehaviourSingleton<GuildUpdateManager> {
public:
    const char* TypeName() const override { return "GuildUpdateManager"; }

    // Queries of the bundle loader's retry paths. The background download is not built yet, so
    // nothing is ever pending: IsHaveDownload answers false, MoveThredad and DownloadABAsync
    // do nothing (DownloadABAsync never calls back).
    bool IsHaveDownload(const std::string& fileName) const;
    void MoveThredad(const std::vector<std::string>& fileNames);
    void DownloadABAsync(const std::string& abName, std::function<void()> onComplete);
    // The data directory + the name; an empty name is returned unchanged.
    std::string getABFullPath(const std::string& fileName) const;
    // Records a bundle the bundle manager loaded, once, in loading order.
    void AddBundle(const std::string& bundlePath);
    const std::vector<std::string>& LoadedBundles() const { return bundleMap; }

    // Called by the download manager for every finished download (the background download's
    // waiters are completed from here once that is built; this placeholder ignores it).
    void OnSingleFileFinished(const std::string& fileName, bool success);
    // Set when the player asked for the complete download; cleared by the download manager's Reset.
    bool oldUserUpdate() const { return _oldUserUpdate; }
    void set_oldUserUpdate(bool value) { _oldUserUpdate = value; }

    // Seam: resources/ cannot include this layer, so start-up installs these queries into
    // ResMgr::BundleDownloadQueries (until then the loader assumes nothing is pending).
    static void InstallBundleDownloadQueries();

private:
    std::vector<std::string> bundleMap;  // bundles loaded during this run, first load first
    bool _oldUserUpdate = false;
};

}  // namespace GameLogic
