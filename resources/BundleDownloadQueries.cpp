#include "resources/BundleDownloadQueries.h"

#include <utility>

#include "resources/ResConfig.h"

namespace ResMgr {
namespace {

// Answers as a downloader with an empty queue would.
class NothingPending final : public BundleDownloadQueries {
public:
    bool IsHaveDownload(const std::string&) override { return false; }
    void MoveThredad(const std::vector<std::string>&) override {}
    void DownloadABAsync(const std::string&, std::function<void()>) override {}
    std::string getABFullPath(const std::string& name) override {
        // An empty name stays empty and does not turn into the bare folder path.
        return name.empty() ? name : ResConfig::PersistentDataPath + name;
    }
    void AddBundle(const std::string&) override {}
};

std::shared_ptr<BundleDownloadQueries>& Installed() {
    static std::shared_ptr<BundleDownloadQueries> installed;
    return installed;
}

}  // namespace

BundleDownloadQueries& BundleDownloadQueries::Current() {
    static NothingPending fallback;
    // The reference is good until the next Install, which may destroy the previous object, so
    // callers fetch it anew for each use.
    return Installed() ? *Installed() : fallback;
}

void BundleDownloadQueries::Install(std::shared_ptr<BundleDownloadQueries> queries) { Installed() = std::move(queries); }

}  // namespace ResMgr
