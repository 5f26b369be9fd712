#pragma once
// Seam to the background bundle downloader. The downloader (GuildUpdateManager) lives in
// hotupdate/, a layer above resources/, so it installs an implementation of these queries at
// start-up; until then the default answers "nothing pending", which leaves only the plain open
// paths of the bundle loader. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ResMgr {

class BundleDownloadQueries {
public:
    virtual ~BundleDownloadQueries() = default;

    // The bundle is still waiting in the background download list.
    virtual bool IsHaveDownload(const std::string& name) = 0;
    // Moves those files to the front of the download queue.
    virtual void MoveThredad(const std::vector<std::string>& names) = 0;
    // Calls back (main thread) once the file has been downloaded; may never call back.
    virtual void DownloadABAsync(const std::string& name, std::function<void()> onComplete) = 0;
    // The bundle's path in the data directory.
    virtual std::string getABFullPath(const std::string& name) = 0;
    // Records a bundle the bundle manager loads.
    virtual void AddBundle(const std::string& name) = 0;

    // The installed queries, or the "nothing pending" default. Never fails.
    static BundleDownloadQueries& Current();
    // Installs `queries`; null restores the default.
    static void Install(std::shared_ptr<BundleDownloadQueries> queries);
};

}  // namespace ResMgr
