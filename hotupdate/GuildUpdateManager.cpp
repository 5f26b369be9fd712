#include "hotupdate/GuildUpdateManager.h"

#include <algorithm>
#include <memory>

#include "app/AppConst.h"
#include "platform/engine/Debug.h"
#include "resources/BundleDownloadQueries.h"

namespace GameLogic {

bool GuildUpdateManager::IsHaveDownload(const std::string& /*fileName*/) const { return false; }

void GuildUpdateManager::MoveThredad(const std::vector<std::string>& /*fileNames*/) {}

void GuildUpdateManager::DownloadABAsync(const std::string& /*abName*/, std::function<void()> /*onComplete*/) {}

void GuildUpdateManager::OnSingleFileFinished(const std::string& /*fileName*/, bool /*success*/) {}

std::string GuildUpdateManager::getABFullPath(const std::string& fileName) const {
    return fileName.empty() ? fileName : AppConst::PersistentDataPath + fileName;
}

void GuildUpdateManager::AddBundle(const std::string& bundlePath) {
    if (bundlePath.empty() || std::find(bundleMap.begin(), bundleMap.end(), bundlePath) != bundleMap.end()) return;
    bundleMap.push_back(bundlePath);
}

namespace {

// Forwards the loader's queries to the live manager; without one nothing is pending.
class GuildBundleQueries final : public ResMgr::BundleDownloadQueries {
public:
    bool IsHaveDownload(const std::string& name) override {
        auto m = GuildUpdateManager::Instance();
        return m && m->IsHaveDownload(name);
    }
    void MoveThredad(const std::vector<std::string>& names) override {
        if (auto m = GuildUpdateManager::Instance()) m->MoveThredad(names);
    }
    void DownloadABAsync(const std::string& name, std::function<void()> onComplete) override {
        if (auto m = GuildUpdateManager::Instance()) m->DownloadABAsync(name, std::move(onComplete));
    }
    std::string getABFullPath(const std::string& name) override {
        auto m = GuildUpdateManager::Instance();
        return m ? m->getABFullPath(name) : AppConst::PersistentDataPath + name;
    }
    void AddBundle(const std::string& name) override {
        if (auto m = GuildUpdateManager::Instance()) m->AddBundle(name);
    }
};

}  // namespace

void GuildUpdateManager::InstallBundleDownloadQueries() {
    ResMgr::BundleDownloadQueries::Install(std::make_shared<GuildBundleQueries>());
}

}  // namespace GameLogic
