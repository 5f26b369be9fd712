/*
 * Runs the resource update in the background and lets other code hurry single bundles along.
 * BeginUpdatePlatform starts a run whose states come back to OnResourcesUpdateStateChanged: a
 * failure starts another run, a success saves the version and sets the old-user flag, after which
 * no further run starts. Meanwhile DownloadABAsync parks a callback in waitingCB and moves its
 * bundle forward through MoveThredad, and OnSingleFileFinished leads to DoDownload, which runs the
 * parked callbacks. The bundle loader reaches the same instance through the query adapter at the
 * end, which also feeds the list of loaded bundles.
 */
#include "hotupdate/GuildUpdateManager.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/FileUtils.h"
#include "app/Util.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/ServerFileName.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/VersionManager.h"
#include "hotupdate/VersionPar.h"
#include "platform/engine/PlayerPrefs.h"
#include "resources/BundleDownloadQueries.h"
#include "resources/ResourcesManager.h"

namespace GameLogic {

namespace {

using GameCore::BaseLogger;
using ResUpdate::ResourcesUpdateState;

// PlayerPrefs key of the old-user flag: 1 means old user, any other value a player who still
// downloads in the background.
constexpr const char* GUILD_UPDATE_KEY = "GuildUpdate";

void Info(const std::string& line) { BaseLogger::Log(engine::Value(line)); }
void Warn(const std::string& line) { BaseLogger::LogWarning(engine::Value(line)); }
void Error(const std::string& line) { BaseLogger::LogError(engine::Value(line)); }

std::shared_ptr<ResUpdate::ResourceDownloadManager> Downloads() {
    return ResUpdate::ResourceDownloadManager::Instance();
}

}  // namespace

void GuildUpdateManager::BeginUpdatePlatform() {
    if (IsOldUser()) return;
    auto updates = ResUpdate::ResourcesUpdateManager::Instance();
    if (!updates) return;
    // The update manager keeps the listener, so it holds this object weakly and does nothing once
    // the object is gone.
    std::weak_ptr<engine::Object> self = weak_from_this();
    updates->BeginUpdate(VersionManager::Instance()->GetLocalVersion(),
                         [self](bool isFinish, ResourcesUpdateState state, const engine::Value& param) {
                             if (auto me = std::static_pointer_cast<GuildUpdateManager>(self.lock()))
                                 me->OnResourcesUpdateStateChanged(isFinish, state, param);
                         });
}

bool GuildUpdateManager::IsOldUser() {
    // Only a true answer ends the reading. A false one is read again at the next call, which is
    // how the flag written by BeginAllUpdate is noticed without touching _isOldUser.
    if (_isOldUser && *_isOldUser) return true;
    _isOldUser = engine::PlayerPrefs::GetInt(GUILD_UPDATE_KEY) == 1;
    return *_isOldUser;
}

bool GuildUpdateManager::IsDownloadFinish() {
    if (IsOldUser()) return true;
    auto downloads = Downloads();
    // Without a download manager there is no queue to wait for, so this counts as finished.
    return !downloads || !downloads->isHaveDown();
}

std::string GuildUpdateManager::GetABName(const std::string& name) const {
    return ResourcesManager::Instance()->GetPath(name);
}

bool GuildUpdateManager::IsGuildBundle(const std::string& bundlePath) const {
    return !bundlePath.empty() && guildMap.count(bundlePath) > 0;
}

bool GuildUpdateManager::SetGuildMap(const std::string& json) {
    auto names = GetBundleToJson(json);
    if (!names) {
        Error("[GuildUpdateManager] the first-package list is not a JSON array of bundle names; kept the previous one");
        return false;
    }
    // Replaced only after the whole list has passed, so a bad element halfway leaves the old set
    // complete. A valid empty array does replace it, with an empty set.
    guildMap = std::move(*names);
    return true;
}

std::optional<std::set<std::string>> GuildUpdateManager::GetBundleToJson(const std::string& json) const {
    if (json.empty()) return std::nullopt;
    Info(json);
    // With exceptions switched off, broken text gives a discarded value instead of throwing, hence
    // the test that follows.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        Error("[GuildUpdateManager] the first-package list is not a JSON array");
        return std::nullopt;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (!parsed[i].is_string()) {
            Error("[GuildUpdateManager] the first-package list's element " + std::to_string(i) + " is not a string");
            return std::nullopt;
        }
        // Checked like every name of a server list, so that a broken list is seen as one.
        std::string why;
        if (!ResUpdate::ServerFileName::IsSafe(ResUpdate::UpdateConfigs::PersistentDataPath, parsed[i].get<std::string>(),
                                               &why)) {
            Error("[GuildUpdateManager] the first-package list names " + why);
            return std::nullopt;
        }
        // Duplicate names collapse here, since the result is a set.
        names.insert(parsed[i].get<std::string>());
    }
    return names;
}

// The position of a row decides how its names are read: row 0 holds bundle names that lack the
// extension, later rows hold asset names that GetABName turns into bundles. For [["a"],["b","b"]]
// the result is "a" plus ExtName, then the bundle of "b" once.
void GuildUpdateManager::ChangeDown(const std::string& json) {
    if (IsDownloadFinish()) return;
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        Error("Passed argument is not a valid Lua table or is null.");
        return;
    }
    std::vector<std::string> collected;
    for (size_t i = 0; i < parsed.size(); ++i) {
        // A row that is not an array is skipped but keeps its index, so row 1 is never taken for
        // the bundle-name row.
        if (!parsed[i].is_array()) continue;
        for (const auto& element : parsed[i]) {
            if (!element.is_string() || element.get<std::string>().empty()) continue;
            const std::string name = element.get<std::string>();
            const std::string bundle = i == 0 ? name + AppConst::ExtName : GetABName(name);
            if (bundle.empty() || IsGuildBundle(bundle)) continue;
            // A linear search in a vector instead of a set, because the order of first appearance
            // is the order handed to the queue.
            if (std::find(collected.begin(), collected.end(), bundle) == collected.end()) collected.push_back(bundle);
        }
    }
    for (const std::string& name : collected) Info(name);
    MoveThredad(collected);
}

void GuildUpdateManager::MoveThredad(const std::vector<std::string>& fileNames) {
    if (fileNames.empty()) {
        Info("[MoveThredad] fileNameList 为空列表，无文件需要移动。");
        return;
    }
    // For an old user or an empty queue there is nothing left to reorder.
    if (IsDownloadFinish()) return;
    Info("[MoveThredad] 待处理文件数量：" + std::to_string(fileNames.size()));
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].empty())
            Warn("  索引 " + std::to_string(i) + " 的元素为 null 或空字符串，已跳过。");
        else
            Info("  [" + std::to_string(i) + "] " + fileNames[i]);
    }
    if (auto downloads = Downloads()) downloads->MoveTargetTasksAfterThird(fileNames);
}

void GuildUpdateManager::AddBundle(const std::string& bundlePath) {
    // The set decides whether the name is new, the vector keeps the loading order: "a", "b", "a"
    // is recorded as "a", "b".
    if (bundlePath.empty() || !bundleSet.insert(bundlePath).second) return;
    bundleMap.push_back(bundlePath);
    // In recording mode the whole list is written again for each new name, so the file does not
    // depend on a save at the end of the session.
    if (AppConst::isRecordGuild) SaveBundleToJson(nullptr);
}

void GuildUpdateManager::SaveBundleToJson(const std::vector<std::string>* map) {
    const std::vector<std::string>& names = map ? *map : bundleMap;
    // Nothing is written for an empty list, so a file from an earlier recording stays as it is.
    if (names.empty()) return;
    const std::string path = ResUpdate::UpdateConfigs::PersistentDataPath + AppConst::GuildFile;
    // Covers both the JSON dump, which throws on text that is not valid UTF-8, and the file write.
    // The failure is logged and does not reach the code that was loading the bundle.
    try {
        GameCore::FileUtils::WriteAllText(path, nlohmann::json(names).dump());
    } catch (const std::exception& e) {
        Error("[GuildUpdateManager] cannot write " + path + ": " + e.what());
    }
}

void GuildUpdateManager::dumpDic(const std::map<std::string, bool>* dic, const std::string& tag) {
    if (!dic) return;
    for (const auto& [name, flag] : *dic) Info(tag + "--" + name + " = " + (flag ? "True" : "False"));
}

void GuildUpdateManager::BeginAllUpdate() {
    _oldUserUpdate = true;
    // From here on IsOldUser answers true, so background runs no longer start and MoveThredad
    // returns early.
    engine::PlayerPrefs::SetInt(GUILD_UPDATE_KEY, 1);
    UpdateManager::Instance()->CreateUpdatePanel();
}

std::string GuildUpdateManager::getABFullPath(const std::string& fileName) const {
    // The two parts are joined as they are; no separator is added between them.
    return fileName.empty() ? fileName : ResUpdate::UpdateConfigs::PersistentDataPath + fileName;
}

bool GuildUpdateManager::IsHaveDownload(const std::string& fileName) const {
    auto downloads = Downloads();
    return downloads && downloads->FindInDownLoadList(fileName) >= 0;
}

void GuildUpdateManager::OnSingleFileFinished(const std::string& fileName, bool success) {
    // After a failure the waiters stay in waitingCB, and a later success of the same file still
    // runs them.
    if (success) DoDownload(fileName);
}

void GuildUpdateManager::DoDownload(const std::string& abName) {
    // The insert marks the bundle as downloaded and lets only the first report through. It comes
    // before the callbacks, so one that asks for the same bundle again finds it already done.
    if (abName.empty() || !abDownloadMap.insert(abName).second) return;
    auto it = waitingCB.find(abName);
    if (it == waitingCB.end()) return;
    Warn(abName + " 已经下载成功了");
    // Taken out first: a callback may register a new waiter for another bundle.
    std::vector<std::function<void()>> callbacks = std::move(it->second);
    waitingCB.erase(it);
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void GuildUpdateManager::DownloadABAsync(const std::string& abName, std::function<void()> onComplete) {
    // In both cases onComplete is dropped without being called, so a caller has to handle a bundle
    // that is already there by itself.
    if (abName.empty() || abDownloadMap.count(abName)) return;
    auto it = waitingCB.find(abName);
    if (it != waitingCB.end()) {
        // The bundle was moved forward for the first waiter, so later ones only join the list. Two
        // requests for "a" cause one move, and both callbacks run in the order they were added.
        it->second.push_back(std::move(onComplete));
        return;
    }
    // Registered before the move, so the waiter is in place whatever the move sets off.
    waitingCB[abName].push_back(std::move(onComplete));
    MoveThredad({abName});
}

void GuildUpdateManager::UpdateEnd(int32_t updateType) {
    Warn("GuildUpdateManager updateType = " + std::to_string(updateType));
    if (updateType == 2) {
        BeginUpdatePlatform();
        return;
    }
    Util::scriptCaller(UPDATE_END_FUNCTION, engine::ValueArray{engine::Value(updateType)});
}

void GuildUpdateManager::OnResourcesUpdateStateChanged(bool /*isFinish*/, ResourcesUpdateState state,
                                                       const engine::Value& param) {
    switch (state) {
        case ResourcesUpdateState::GetGameConfigsFailed:
        case ResourcesUpdateState::DownLoadVersionFilesFailed:
        case ResourcesUpdateState::UpdateResourcesFailed:
            // The failed run is replaced by a new one, unless the player has become an old user in
            // the meantime.
            BeginUpdatePlatform();
            break;
        case ResourcesUpdateState::DownLoadFromNoWifi:
        case ResourcesUpdateState::DownLoadWithWifi: {
            // No question is put to the player here: the function in the second slot is called
            // straight away for both network kinds. A shorter array or an empty function is passed
            // over.
            const engine::ValueArray& pair = param.AsArray();
            if (pair.size() > 1 && pair[1].IsFunction() && pair[1].AsFunction()) pair[1].AsFunction()->Call({});
            break;
        }
        case ResourcesUpdateState::Success: {
            // The scripts are told first, so while their function runs the version is not yet
            // saved and this run has not yet set the flag.
            UpdateEnd(1);
            // A parameter of another type only skips the saving; the flag below is set all the
            // same.
            if (auto result = param.AsRef().As<ResUpdate::VersionPar>()) VersionManager::Instance()->SaveVersion(*result);
            engine::PlayerPrefs::SetInt(GUILD_UPDATE_KEY, 1);
            // The stored flag serves later starts of the game, the cached one spares this session
            // further reads.
            _isOldUser = true;
            break;
        }
        default:
            break;
    }
}

namespace {

// Forwards the loader's queries to the live manager; without one nothing is pending.
class GuildBundleQueries final : public ResMgr::BundleDownloadQueries {
public:
    bool IsHaveDownload(const std::string& name) override {
        // The manager is looked up at each call, so the adapter holds no pointer that could
        // outlive it.
        auto m = GuildUpdateManager::Instance();
        return m && m->IsHaveDownload(name);
    }
    void MoveThredad(const std::vector<std::string>& names) override {
        if (auto m = GuildUpdateManager::Instance()) m->MoveThredad(names);
    }
    void DownloadABAsync(const std::string& name, std::function<void()> onComplete) override {
        // Without a manager the callback is dropped and never runs.
        if (auto m = GuildUpdateManager::Instance()) m->DownloadABAsync(name, std::move(onComplete));
    }
    std::string getABFullPath(const std::string& name) override {
        auto m = GuildUpdateManager::Instance();
        // The fallback has no test for an empty name: it then gives the data directory itself,
        // where the manager would return the empty name.
        return m ? m->getABFullPath(name) : ResUpdate::UpdateConfigs::PersistentDataPath + name;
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
