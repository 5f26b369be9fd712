/*
 * Runs one resource update as a chain of steps that mostly end by starting the next. BeginUpdate
 * picks a path; the full one goes through GetGameVersion, DownLoadVersionFiles and
 * CalculateDownLoadFiles, then waits until Update sees the directory check finished and hands its
 * result to ApplyDataDirectoryCheck. BeginDownLoad then announces the current set, and transfers
 * start when the listener calls the start action it receives. The download callbacks count files
 * until the last one ends the run. The two file sets, their progress objects, the address and the
 * accepted record are members, because a later deferred run uses them again.
 */
#include "hotupdate/ResourcesUpdateManager.h"

#include <filesystem>
#include <set>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/FileUtil.h"
#include "app/ThreadManager.h"
#include "hotupdate/DataDirectoryPlan.h"
#include "hotupdate/FileDigestPool.h"
#include "hotupdate/DownloadSettings.h"
#include "hotupdate/FreeSpaceCheck.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ResourceFiles.h"
#include "hotupdate/ServerFileName.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/UpdateRecordCheck.h"
#include "hotupdate/UpdateSigningSettings.h"
#include "hotupdate/VersionManager.h"
#include "hotupdate/VersionPar.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace ResUpdate {

namespace {

using GameCore::BaseLogger;
using GameLogic::AppConst;
using State = ResourcesUpdateState;
namespace fs = std::filesystem;

void Info(const std::string& line) { BaseLogger::Log(engine::Value(line)); }
void Warn(const std::string& line) { BaseLogger::LogWarning(engine::Value(line)); }
void Error(const std::string& line) { BaseLogger::LogError(engine::Value(line)); }
void Debug(const std::string& line) {
    if (BaseLogger::isDebug) Info(line);
}

bool OnCarrierNetwork() {
    return engine::Application::internetReachability() == engine::NetworkReachability::ReachableViaCarrierDataNetwork;
}

// Builds a request for one of the small server documents; the caller sends it, so the time limit
// and the certificate check are in place before anything goes out.
std::shared_ptr<engine::WebRequest> ServerDocumentRequest(const std::string& url) {
    auto request = engine::WebRequest::Get(url);
    // A stalled server must not hold the update screen forever.
    request->set_timeout(ResourcesUpdateManager::REQUEST_TIMEOUT_SECONDS);
    ResourcesUpdateManager::certificateCheck(*request);
    return request;
}

// Needs both a completed transfer and status exactly 200, so another 2xx reply such as 204 counts
// as a failure as well.
bool SucceededWith200(engine::WebRequest& request) {
    return request.result() == engine::WebRequest::Result::Success && request.responseCode() == 200;
}

// Only web pages are opened for the player; a record naming anything else is refused.
bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Uses the steady clock, so a change of the device's time during a download cannot distort the
// measured speed.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

GameCore::Seam<std::optional<std::string>(int32_t)> ResourcesUpdateManager::artFontDirectory{
    "ResourcesUpdateManager.artFontDirectory", [](int32_t) { return std::optional<std::string>(); }};

GameCore::Seam<void(engine::WebRequest&)> ResourcesUpdateManager::certificateCheck{
    "ResourcesUpdateManager.certificateCheck", [](engine::WebRequest&) {}};

int ResourcesUpdateManager::checkThreads = 0;

ResourcesUpdateManager::ResourcesUpdateManager() = default;

// StopCheck comes first so that the check is cancelled and released while digestPool_, which it
// was started on, still exists.
ResourcesUpdateManager::~ResourcesUpdateManager() { StopCheck(); }

// The pool is created on first use and then kept, so changing checkThreads after that has no
// effect on this manager.
FileDigestPool& ResourcesUpdateManager::DigestPool() {
    if (!digestPool_) digestPool_ = std::make_unique<FileDigestPool>(checkThreads);
    return *digestPool_;
}

// Does nothing when no check runs. A cancelled check is never applied, because Update finds check_
// empty; the lists stored beside it stay until the next CalculateDownLoadFiles overwrites them.
void ResourcesUpdateManager::StopCheck() {
    if (check_) check_->Cancel();
    check_.reset();
}

// Gives nullopt before a check starts and again once Update has taken the finished one, so the
// screen must cope with the value disappearing.
std::optional<DataDirectoryScan::Progress> ResourcesUpdateManager::CheckProgress() const {
    if (!check_) return std::nullopt;
    return check_->progress();
}

void ResourcesUpdateManager::Update() {
    if (!check_ || !check_->finished()) return;
    // Moving the check out leaves check_ empty before the decisions are taken, so the result is
    // applied once and IsChecking() is already false when the listener hears of the next state.
    auto done = std::move(check_);
    ApplyDataDirectoryCheck(done->TakeResult().files);
}

void ResourcesUpdateManager::BeginUpdate(const std::optional<std::string>& version, UpdateAction listener) {
    // On the full path GetGameVersion replaces this with the server's version. The old-user and
    // deferred paths fetch no version record, so there UpdateSuccess reports the version passed in
    // here.
    localVersion = version.value_or("");
    resourcsUpdateAction = std::move(listener);
    auto guild = GameLogic::GuildUpdateManager::Instance();
    // This path returns before the resets below, so the file sets, the flags and a running check
    // stay as they were.
    if (guild && guild->oldUserUpdate()) {
        OldUserBeginDownLoad(false);
        return;
    }
    StopCheck();
    downLoadFilesGuild.clear();
    progressGuild->Reset();
    // Cleared for each run and set again only by ApplyDataDirectoryCheck. A run that succeeds
    // without reaching that step therefore cannot make UpdateSuccess mark the first package as
    // done.
    splitRun_ = false;
    backgroundRun_ = false;
    noRoomFiles_.clear();
    // Both conditions are needed: the earlier check deferred at least one file, and the split run
    // that did so has succeeded. This run then skips the server documents and the directory check
    // and goes straight to downloading.
    if (progress->TotalNum > 0 && firstPackageDone_) {
        backgroundRun_ = true;
        // Files, byte counts and progress are swapped together so that TotalNum and TotalSize keep
        // describing the set they were computed for. downLoadURL, signedRun_ and verifiedRecord_
        // are left from the run that made the set, and StartCurrentSet uses them again.
        std::swap(downLoadFilesGuild, downLoadFiles);
        std::swap(progressInfoGuild, progressInfo);
        std::swap(progressGuild, progress);
        // The swapped-in files are now this run's; nothing stays deferred behind them.
        ClearDeferredSet();
        BeginDownLoad(false);
        return;
    }
    // A deferred set whose first package never completed is dropped: the check recomputes it.
    ClearDeferredSet();
    // An earlier run may still be waiting for a server reply; stopping it keeps it from resuming
    // and reporting into this run.
    if (versionRoutine_) StopCoroutine(versionRoutine_);
    versionRoutine_ = StartCoroutine(GetGameVersion());
}

void ResourcesUpdateManager::ClearDeferredSet() {
    downLoadFiles.clear();
    progressInfo.clear();
    progress->Reset();
}

// Resumes downloads that ResourceDownloadManager already holds, without using this class's own
// file sets. When it holds none, or does not exist, the run succeeds at once.
void ResourcesUpdateManager::OldUserBeginDownLoad(bool allowDownLoadFromNoWifi) {
    auto downloads = ResourceDownloadManager::Instance();
    if (!downloads || !downloads->isHaveDown()) {
        UpdateSuccess();
        return;
    }
    // The flag is raised before the state is announced and lowered by the start action, which
    // leaves the moment of resuming to the listener. The action holds a weak pointer, so a
    // listener that keeps it does not keep the download manager alive.
    downloads->isPauseDownload = true;
    std::weak_ptr<ResourceDownloadManager> weak = downloads;
    engine::Value start = engine::MakeCallable([weak](const engine::ValueArray&) {
        if (auto d = weak.lock()) d->isPauseDownload = false;
        return engine::Value();
    });
    const State state = IsNetWorkReachable(allowDownLoadFromNoWifi) ? State::DownLoadWithWifi : State::DownLoadFromNoWifi;
    SetResourcesUpdateState(false, state, engine::ValueArray{engine::Value(progressGuild->TotalSize), start});
}

// Fetches the documents in a fixed order: the signed record if one is required, the first-package
// list, then the version record. Each is judged before the next request goes out. Every early
// co_return comes after a finishing state has been reported, either here or inside the helper that
// refused.
engine::Routine ResourcesUpdateManager::GetGameVersion() {
    SetResourcesUpdateState(false, State::GetGameConfigs);
    if (!AppConst::isUpdate) {
        UpdateSuccess();
        co_return;
    }
    auto* versions = GameLogic::VersionManager::Instance();
    const auto resUrl = versions->GetVersionInfo("resUrl");
    const auto packageVersion = versions->GetVersionInfo("packageVersion");
    if (!resUrl || !packageVersion)
        Error("[ResourcesUpdateManager] the packaged version record lacks \"resUrl\" or \"packageVersion\"");
    // No slash is added after resUrl, so it must bring its own: "base/" with package version "1.2"
    // and platform path "android" gives "base/1.2/android/". A missing value is logged and joined
    // as an empty string.
    downLoadURL = resUrl.value_or("") + packageVersion.value_or("") + "/" + AppConst::PlatformPath + "/";
    signedRun_ = UpdateSigningSettings::Required();
    // The record of an earlier run is dropped before the new one is fetched, so a failure on the
    // way cannot leave this run working with old digests.
    verifiedRecord_.reset();
    verifiedRecordText_.clear();
    if (!signedRun_) {
        Warn("[ResourcesUpdateManager] the update is unsigned: deploy.json names no \"updatePublicKey\", so the "
             "server's lists and files are not checked against a signed record");
    } else {
        // The record is judged before any list is used: a refusal leaves the data directory as it was.
        auto recordRequest = ServerDocumentRequest(downLoadURL + UpdateRecord::FILE_NAME);
        // SendWebRequest may return no operation to wait for; the result is then judged at once.
        // The other requests below follow the same pattern.
        if (auto op = recordRequest->SendWebRequest()) co_await op;
        if (!SucceededWith200(*recordRequest)) {
            RefuseUpdate("the update record " + recordRequest->url() + " cannot be fetched: " +
                         (recordRequest->error().empty() ? "HTTP " + std::to_string(recordRequest->responseCode())
                                                         : recordRequest->error()));
            co_return;
        }
        // AcceptRecord has already reported the refusal, so the routine only has to end.
        if (!AcceptRecord(recordRequest->downloadHandler().text(), packageVersion.value_or(""))) co_return;
    }
    Warn("Download_Resouces_guildUrl:" + downLoadURL + AppConst::GuildFile);

    auto guildRequest = ServerDocumentRequest(downLoadURL + AppConst::GuildFile);
    if (auto op = guildRequest->SendWebRequest()) co_await op;
    const std::string guildText = guildRequest->downloadHandler().text();
    // A reply with status 200 is still turned down when its text does not contain ExtName, which
    // catches a page served in place of the bundle list.
    if (!SucceededWith200(*guildRequest) || guildText.find(AppConst::ExtName) == std::string::npos) {
        Warn("www.text:" + guildText);
        if (!SucceededWith200(*guildRequest))
            Error("[ResourcesUpdateManager] " + guildRequest->url() + ": " + guildRequest->error());
        SetResourcesUpdateState(true, State::GetGameConfigsFailed);
        co_return;
    }
    Warn("www.text:" + guildText);
    // verifiedRecord_ is set only in a signed run, so unsigned runs skip the comparison. It is
    // made on the text as received, before SetGuildMap parses it.
    if (verifiedRecord_ && !MatchesRecord(AppConst::GuildFile, guildText, verifiedRecord_->firstPackageListSha256))
        co_return;
    auto guild = GameLogic::GuildUpdateManager::Instance();
    // The map has to be filled before the directory check is applied, because
    // ApplyDataDirectoryCheck asks IsGuildBundle which files belong to the first package.
    if (!guild || !guild->SetGuildMap(guildText)) {
        Error("[ResourcesUpdateManager] " + downLoadURL + AppConst::GuildFile +
              " is not a JSON array of bundle names; the update stops");
        SetResourcesUpdateState(true, State::GetGameConfigsFailed);
        co_return;
    }
    Info("Download_Resouces_Url:" + downLoadURL + AppConst::GameVersionFile);

    auto versionRequest = ServerDocumentRequest(downLoadURL + AppConst::GameVersionFile);
    if (auto op = versionRequest->SendWebRequest()) co_await op;
    if (!SucceededWith200(*versionRequest)) {
        // An error page is no version record, whatever its body says.
        Error("[ResourcesUpdateManager] " + versionRequest->url() + ": " + versionRequest->error());
        SetResourcesUpdateState(true, State::GetGameConfigsFailed);
        co_return;
    }
    const std::string versionText = versionRequest->downloadHandler().text();
    Info("www.text:" + versionText);
    if (verifiedRecord_ && !MatchesRecord(AppConst::GameVersionFile, versionText, verifiedRecord_->versionRecordSha256))
        co_return;
    const GameLogic::Version record(versionText);
    if (!record.HasInfo()) {
        Error("[ResourcesUpdateManager] " + versionRequest->url() + " is not a JSON object");
        SetResourcesUpdateState(true, State::GetGameConfigsFailed);
        co_return;
    }
    // When the installed package does not match the record, the run ends here without fetching the
    // file list. OldPackageNeedChange is reported whether or not the address could be opened.
    if (!GameLogic::VersionManager::CheckPackageVersionSame(record.GetInfo("packageVersion"))) {
        const std::string upApkUrl = record.GetInfo("upAPKurl").value_or("");
        Info("upApkUrl" + upApkUrl);
        if (IsWebAddress(upApkUrl))
            engine::Application::OpenURL(upApkUrl);
        else
            Error("[ResourcesUpdateManager] \"upAPKurl\" is not an http(s) address; nothing opened");
        SetResourcesUpdateState(true, State::OldPackageNeedChange);
        co_return;
    }
    // The alternative replaces the package version in the address, not resUrl: "base/" and "1.2b"
    // give "base/1.2b/android/". It applies to the file list and the listed files, and a signed
    // run checks those against the record just the same.
    if (auto alternative = record.GetInfo("downLoadURL"); alternative && !alternative->empty()) {
        downLoadURL = resUrl.value_or("") + *alternative + "/" + AppConst::PlatformPath + "/";
        Warn("新的下载地址 downLoadURL:" + downLoadURL);
    }
    const std::string serverVersion = record.GetInfo("version").value_or("");
    Info("ResUpdate=====>InitDownLoadURL,Version:" + serverVersion + ",loadVersion:" + localVersion);
    // The comparison is only logged. The file list is fetched whatever the result, and the files'
    // own entries decide what is downloaded.
    Info("Version Compare result:" + std::to_string(GameLogic::VersionManager::VersionCompare(serverVersion, localVersion)));
    // From here on localVersion means the version being installed, which UpdateSuccess passes to
    // the listener.
    localVersion = serverVersion;
    sdkLodingUrl = record.GetInfo("sdkLodingUrl");
    Info("vertion_txt " + localVersion);
    DownLoadVersionFiles();
}

// A signed run fetches the list through its own routine so that the bytes can be judged in memory;
// an unsigned run leaves it to the download manager. Both go on in
// DownLoadVersionFilesFinishCallBack, except that a list refused by the record ends the run
// instead.
void ResourcesUpdateManager::DownLoadVersionFiles() {
    SetResourcesUpdateState(false, State::DownLoadVersionFiles);
    if (verifiedRecord_) {
        if (listRoutine_) StopCoroutine(listRoutine_);
        listRoutine_ = StartCoroutine(DownLoadSignedFileList());
        return;
    }
    auto downloads = ResourceDownloadManager::Instance();
    if (!downloads) return;
    // The callback may outlive this object, so it holds a weak pointer and does nothing once the
    // manager is gone. The cast is needed because weak_from_this gives the engine's base type.
    std::weak_ptr<engine::Object> self = weak_from_this();
    downloads->StartDownload(UpdateConfigs::FILES(), downLoadURL, "", nullptr,
                             [self](const std::string& fileName, bool isSuccess) {
                                 if (auto me = std::static_pointer_cast<ResourcesUpdateManager>(self.lock()))
                                     me->DownLoadVersionFilesFinishCallBack(fileName, isSuccess);
                             });
}

engine::Routine ResourcesUpdateManager::DownLoadSignedFileList() {
    const std::string listName = UpdateConfigs::FILES();
    auto request = ServerDocumentRequest(downLoadURL + listName);
    if (auto op = request->SendWebRequest()) co_await op;
    if (!SucceededWith200(*request)) {
        Error("[ResourcesUpdateManager] " + request->url() + ": " + request->error());
        DownLoadVersionFilesFinishCallBack(listName, false);
        co_return;
    }
    const std::string bytes = request->downloadHandler().text();
    // On a mismatch the run has already been refused, and the list file in the data directory has
    // not been touched.
    if (!MatchesRecord(listName, bytes, verifiedRecord_->fileListSha256)) co_return;
    const std::string path = UpdateConfigs::PersistentDataPath + listName;
    std::error_code ec;
    // The error code is not looked at here, because a directory that could not be created makes
    // the write below fail, and that failure is reported.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string step;
    if (auto error = engine::AtomicFileWriter::WriteFile(path, bytes, &step)) {
        Error("[ResourcesUpdateManager] cannot write the file list: " + step + ": " + error.message());
        DownLoadVersionFilesFinishCallBack(listName, false);
        co_return;
    }
    DownLoadVersionFilesFinishCallBack(listName, true);
}

// Gathers what the record is judged against: key, package version, platform, current time and the
// sequence stored for this package version. Members change only on acceptance; a refusal goes
// through RefuseUpdate, which clears them.
bool ResourcesUpdateManager::AcceptRecord(const std::string& recordText, const std::string& packageVersion) {
    UpdateRecordCheck::Expectation expect;
    expect.publicKey = UpdateSigningSettings::PublicKey();
    expect.packageVersion = packageVersion;
    expect.platform = AppConst::PlatformPath;
    expect.now = UpdateRecordCheck::Now();
    expect.storedSequence = UpdateRecordCheck::StoredSequence(GameLogic::VersionManager::VersionsFilePath(), packageVersion);
    UpdateRecordCheck::Outcome outcome = UpdateRecordCheck::Check(recordText, expect);
    if (!outcome.ok()) {
        // Without a usable key the message names the deployment setting instead of the check's own
        // finding. The run is refused, not continued as an unsigned one.
        RefuseUpdate(expect.publicKey.empty() ? std::string("deploy.json's \"updatePublicKey\" is not a usable key")
                                              : outcome.refusal);
        return false;
    }
    Info("[ResourcesUpdateManager] update record accepted, sequence " + std::to_string(outcome.record->sequence));
    verifiedRecord_ = std::move(outcome.record);
    // Kept exactly as received, because UpdateSuccess hands this text on together with the
    // sequence.
    verifiedRecordText_ = recordText;
    return true;
}

// CheckDocument answers with the reason for a refusal, so an empty string means that the bytes
// match.
bool ResourcesUpdateManager::MatchesRecord(const std::string& name, const std::string& bytes, const std::string& sha256) {
    const std::string refusal = UpdateRecordCheck::CheckDocument(name, bytes, sha256);
    if (!refusal.empty()) RefuseUpdate(refusal);
    return refusal.empty();
}

void ResourcesUpdateManager::RefuseUpdate(const std::string& reason) {
    Error("[ResourcesUpdateManager] update refused: " + reason +
          "; the update stops before any listed file is downloaded or deleted");
    // Only the record is dropped; signedRun_ stays true. Should a later step still be reached,
    // CheckRecordCoversList and StartCurrentSet then refuse for want of a digest instead of
    // treating the run as unsigned.
    verifiedRecord_.reset();
    verifiedRecordText_.clear();
    SetResourcesUpdateState(true, State::GetGameConfigsFailed, engine::Value(std::string(UPDATE_REFUSED)));
}

bool ResourcesUpdateManager::CheckRecordCoversList(const std::vector<ResourceFile>& files) {
    if (!signedRun_) return true;
    if (!verifiedRecord_) {
        RefuseUpdate("no accepted update record for this file list");
        return false;
    }
    // A set, so that a name listed twice counts once in the size comparison below.
    std::set<std::string> names;
    for (const ResourceFile& file : files) {
        if (!verifiedRecord_->DigestOf(file.fileName)) {
            RefuseUpdate("the update record has no SHA-256 for the listed " + file.fileName);
            return false;
        }
        names.insert(file.fileName);
    }
    // The loop has shown that every listed name is in the record, so equal counts mean the same
    // names. A list of a, b, b matches a record of a and b; a record of a, b and c fails, 2
    // against 3.
    if (names.size() != verifiedRecord_->files.size()) {
        RefuseUpdate("the update record names files the file list does not");
        return false;
    }
    return true;
}

void ResourcesUpdateManager::DownLoadVersionFilesFinishCallBack(const std::string& fileName, bool isSuccess) {
    Info("ResUpdate=====>DownLoadVersionFilesFinishCallBack,FileName:" + fileName +
         ",IsSuccess:" + (isSuccess ? "True" : "False"));
    // Failure is reported as not finishing, so the listener stays registered, unlike after a
    // failed version check.
    if (isSuccess)
        CalculateDownLoadFiles();
    else
        SetResourcesUpdateState(false, State::DownLoadVersionFilesFailed);
}

// Takes the hundreds and thousands digits of the preference: 10203 / 100 is 102, and 102 % 100 is
// 2. Values from 0 to 99 give 0.
int32_t ResourcesUpdateManager::LanguagePosition() {
    const int32_t language = engine::PlayerPrefs::GetInt("multi_language", AppConst::originLan);
    return language / 100 % 100;
}

// Looks only at the folder that directly holds the file: for "ui/artfont_en/title" that is
// "artfont_en". A name without a slash, or one whose folder lacks "artfont_", is never skipped,
// nor is any file while the current language has no known folder.
bool ResourcesUpdateManager::IsOtherLanguagesArtFont(const std::string& fileName) const {
    const size_t last = fileName.rfind('/');
    if (last == std::string::npos) return false;
    // With the only slash at position 0, last - 1 would wrap round to the largest size_t and
    // search the whole name, so that case is treated as having no earlier slash.
    const size_t before = last == 0 ? std::string::npos : fileName.rfind('/', last - 1);
    const std::string directory =
        fileName.substr(before == std::string::npos ? 0 : before + 1, last - (before == std::string::npos ? 0 : before + 1));
    if (directory.find("artfont_") == std::string::npos) return false;
    const std::optional<std::string> current = artFontDirectory(LanguagePosition());
    return current && directory != *current;
}

// Must pass before the names are used, since later steps append them to the data directory's path
// to test, delete and download files. One bad name rejects the whole list, not just its entry.
bool ResourcesUpdateManager::AllNamesSafe(const std::vector<ResourceFile>& files) const {
    for (const ResourceFile& file : files) {
        std::string why;
        if (!ServerFileName::IsSafe(UpdateConfigs::PersistentDataPath, file.fileName, &why)) {
            Error("[ResourcesUpdateManager] the server's file list names " + why +
                  "; the update stops and no file is touched");
            return false;
        }
    }
    return true;
}

void ResourcesUpdateManager::CalculateDownLoadFiles() {
    Debug("ResUpdate=====>CalculateDownLoadFiles");
    Warn("解析版本文件 newFiles = " + UpdateConfigs::PersistentDataPath + UpdateConfigs::FILES());
    Warn("获取流媒体目录中的文件：可能有，可能没有 streamFiles = " + UpdateConfigs::StreamPath + UpdateConfigs::FILES());
    Warn("获取持久化目录中的文件 persistentFiles = " + UpdateConfigs::PersistentDataPath);

    std::optional<std::vector<ResourceFile>> newFiles = GetNewResourceFiles();
    if (!newFiles) {
        // An unreadable list is treated as a failed list download, which a new run may mend.
        SetResourcesUpdateState(false, State::DownLoadVersionFilesFailed);
        return;
    }
    // Unlike an unreadable list, a bad name ends the run for good and drops the listener.
    if (!AllNamesSafe(*newFiles)) {
        SetResourcesUpdateState(true, State::UpdateResourcesFailed);
        return;
    }
    if (!CheckRecordCoversList(*newFiles)) return;
    // A check still running for an earlier run is dropped: this one reads the lists anew.
    StopCheck();
    // The check finishes in a later frame, so the lists it will be compared with are kept in
    // members until Update calls ApplyDataDirectoryCheck.
    checkNewFiles_ = std::move(*newFiles);
    checkStreamFiles_ = GetStreamResourceFiles();
    Debug("ResUpdate=====>GetPersistentDataResourcesFiles");
    check_ = DataDirectoryScan::Start(DigestPool(), UpdateConfigs::PersistentDataPath);
}

// Compares the three lists entry by entry and fills the current and deferred sets. Sizes are added
// to the progress objects, so both must have been reset, as BeginUpdate does.
void ResourcesUpdateManager::ApplyDataDirectoryCheck(std::vector<ResourceFile> persistentFiles) {
    const std::vector<ResourceFile> newFiles = std::move(checkNewFiles_);
    // A moved-from vector has no guaranteed content, hence the explicit clear.
    checkNewFiles_.clear();
    std::optional<ResourceFileList> stream;
    if (checkStreamFiles_) stream.emplace(std::move(*checkStreamFiles_));
    checkStreamFiles_.reset();
    ResourceFileList persistent(std::move(persistentFiles));

    // Once the first package is on the device, every later check of this process covers all files.
    const bool newUser = AppConst::GuildUpdate() && !firstPackageDone_;
    splitRun_ = newUser;
    auto guild = GameLogic::GuildUpdateManager::Instance();
    for (const ResourceFile& file : newFiles) {
        // Skipped before its entry is taken out of persistent, so a copy left from another
        // language stays among the remaining files and is deleted below.
        if (IsOtherLanguagesArtFont(file.fileName)) continue;
        const std::optional<ResourceFile> streamFile = GetResourceFile(stream ? &*stream : nullptr, file.fileName);
        const std::optional<ResourceFile> persistentFile = GetResourceFile(&persistent, file.fileName);
        if (!CheckNeedDownLoad(file, streamFile ? &*streamFile : nullptr, persistentFile ? &*persistentFile : nullptr))
            continue;
        // Without a split every needed file goes into the current set. In a split run only
        // first-package bundles do, and if there is no guild manager every file is deferred.
        const bool now = !newUser || (guild && guild->IsGuildBundle(file.fileName));
        FileMap& set = now ? downLoadFilesGuild : downLoadFiles;
        ResUpdateProgress& setProgress = now ? *progressGuild : *progress;
        // emplace reports whether the name was new, so a file listed twice adds its size once: two
        // entries of 10 bytes give 10, not 20.
        if (set.emplace(file.fileName, file).second) setProgress.TotalSize += file.size;
    }
    // Counted from the maps after the loop, so duplicates are left out. OnDownLoadFileFinish
    // relies on this number to recognise the last file.
    progress->TotalNum = static_cast<int32_t>(downLoadFiles.size());
    progressGuild->TotalNum = static_cast<int32_t>(downLoadFilesGuild.size());
    Warn(std::string(newUser ? "是新用户,需要下载的 首包资源数量 ：" : "不是是新用户,需要下载的 首包资源数量 ：") +
         std::to_string(downLoadFilesGuild.size()) + " 需要下载的首包资源大小 ：" +
         std::to_string(progressGuild->TotalSize) + " 非首包资源数量 ：" + std::to_string(downLoadFiles.size()) +
         " 非首包资源大小 ：" + std::to_string(progress->TotalSize));
    // Has to follow the loop: what remains are the data-directory files that no entry of the
    // server's list has claimed.
    const std::vector<ResourceFile> unused = persistent.Remaining();
    DeleteUnUseFiles(&unused);
    BeginDownLoad(false);
}

bool ResourcesUpdateManager::CheckNeedDownLoad(const ResourceFile& newFile, const ResourceFile* streamFile,
                                               const ResourceFile* persistentFile) {
    std::error_code ec;
    // The directory was listed in an earlier frame, so the file is looked for again before
    // deciding. With the error code passed, a failing lookup counts as no copy instead of
    // throwing.
    const bool persistentCopy =
        persistentFile && fs::exists(UpdateConfigs::PersistentDataPath + persistentFile->fileName, ec);
    const auto action = DataDirectoryPlan::Decide(newFile, streamFile, persistentFile, persistentCopy);
    // persistentCopy is true only when persistentFile is not null, so the pointer can be used
    // here.
    if (action == DataDirectoryPlan::FileAction::UsePackaged && persistentCopy)
        FileUtil::DeleteFile(UpdateConfigs::PersistentDataPath + persistentFile->fileName);
    return action == DataDirectoryPlan::FileAction::Download;
}

void ResourcesUpdateManager::DeleteUnUseFiles(const std::vector<ResourceFile>* list) {
    Debug("ResUpdate=====>DeleteUnUseFiles,Count:" + std::to_string(list ? list->size() : 0));
    if (!list) return;
    const std::string listName = UpdateConfigs::FILES();
    for (const ResourceFile& file : *list) {
        // Matches the list's name anywhere in the file name, so files derived from it stay as
        // well: with a list called "x", "x.tmp" is also kept.
        if (file.fileName.find(listName) != std::string::npos) continue;
        if (DataDirectoryPlan::IsOwnRecord(file.fileName)) continue;
        FileUtil::DeleteFile(UpdateConfigs::PersistentDataPath + file.fileName);
    }
}

std::optional<std::vector<ResourceFile>> ResourcesUpdateManager::GetNewResourceFiles() {
    std::string error;
    auto list = ResourceFiles::Load(UpdateConfigs::PersistentDataPath + UpdateConfigs::FILES(), &error);
    if (!list) {
        Error("[ResourcesUpdateManager] the downloaded file list cannot be read: " + error);
        return std::nullopt;
    }
    return std::move(list->files);
}

// A missing packaged list does not stop the run; each file is then decided with no packaged entry.
// The reason is logged in debug mode only.
std::optional<std::vector<ResourceFile>> ResourcesUpdateManager::GetStreamResourceFiles() {
    std::string error;
    auto list = ResourceFiles::Load(UpdateConfigs::StreamPath + UpdateConfigs::FILES(), &error);
    if (!list) {
        Error("GetStreamResourceFiles is null!");
        Debug(error);
        return std::nullopt;
    }
    return std::move(list->files);
}

std::vector<ResourceFile> ResourcesUpdateManager::GetPersistentDataResourcesFiles() {
    Debug("ResUpdate=====>GetPersistentDataResourcesFiles");
    return DataDirectoryScan::Run(DigestPool(), UpdateConfigs::PersistentDataPath).files;
}

// Entries are taken, not just looked up, which is what makes Remaining() the list of unused files.
// A null list behaves like one without the name.
std::optional<ResourceFile> ResourcesUpdateManager::GetResourceFile(ResourceFileList* list, const std::string& name) {
    if (!list) return std::nullopt;
    return list->Take(name);
}

// An empty set is a success, which also completes a split run whose first package is already on
// the device. Otherwise nothing is transferred yet; the listener receives the start action and
// decides.
void ResourcesUpdateManager::BeginDownLoad(bool allowDownLoadFromNoWifi) {
    if (downLoadFilesGuild.empty()) {
        UpdateSuccess();
        return;
    }
    // Room is checked before the start action is handed out. On a shortage EnsureRoomFor has
    // already ended the run with its own report.
    if (!EnsureRoomFor(downLoadFilesGuild)) return;
    const State state = IsNetWorkReachable(allowDownLoadFromNoWifi) ? State::DownLoadWithWifi : State::DownLoadFromNoWifi;
    SetResourcesUpdateState(false, state, engine::ValueArray{engine::Value(progressGuild->TotalSize), StartAction()});
}

bool ResourcesUpdateManager::EnsureRoomFor(const FileMap& files) {
    const FreeSpaceCheck::Verdict verdict = FreeSpaceCheck::Check(files, UpdateConfigs::PersistentDataPath);
    if (verdict.enough) return true;
    ReportNotEnoughSpace(verdict.neededBytes, verdict.availableBytes);
    return false;
}

// Used both before the transfers start and after some of them ran out of room. The parameter holds
// the needed bytes first, then the available ones.
void ResourcesUpdateManager::ReportNotEnoughSpace(int64_t neededBytes, int64_t availableBytes) {
    Error("[ResourcesUpdateManager] not enough room in " + UpdateConfigs::PersistentDataPath + ": " +
          std::to_string(neededBytes) + " bytes needed, " + std::to_string(availableBytes) + " free");
    SetResourcesUpdateState(true, State::NotEnoughDiskSpace,
                            engine::ValueArray{engine::Value(neededBytes), engine::Value(availableBytes)});
}

// The listener may keep this action for any length of time, so it does not own the manager and
// does nothing after the manager is gone. Each call queues whatever the current set holds at that
// moment.
engine::Value ResourcesUpdateManager::StartAction() {
    std::weak_ptr<engine::Object> self = weak_from_this();
    return engine::MakeCallable([self](const engine::ValueArray&) {
        if (auto me = std::static_pointer_cast<ResourcesUpdateManager>(self.lock())) me->StartCurrentSet();
        return engine::Value();
    });
}

void ResourcesUpdateManager::StartCurrentSet() {
    // The clock starts when the listener starts the download, so time spent waiting for the
    // player's decision does not lower the reported speed.
    startTime = std::chrono::steady_clock::now();
    progressInfoGuild.clear();
    auto downloads = ResourceDownloadManager::Instance();
    if (!downloads) return;
    std::weak_ptr<engine::Object> self = weak_from_this();
    auto me = [self] { return std::static_pointer_cast<ResourcesUpdateManager>(self.lock()); };
    // Copied first: a callback may change the set while the queue is filled.
    const FileMap files = downLoadFilesGuild;
    for (const auto& [name, file] : files) {
        auto onProgress = [me](const std::string& fileName, const DownLoadProgress& p) {
            if (auto m = me()) m->OnDownLoadFileProgress(fileName, p);
        };
        auto onFinish = [me](const std::string& fileName, bool success) {
            if (auto m = me()) m->OnDownLoadFileFinish(fileName, success);
        };
        // Verified by size and digest, so a damaged transfer is never taken for the file; a
        // signed update also checks the record's SHA-256 before the file is moved into place.
        const std::string* sha256 = signedRun_ && verifiedRecord_ ? verifiedRecord_->DigestOf(name) : nullptr;
        // A signed run never falls back to an unsigned transfer. The file is reported as failed so
        // that it still counts towards TotalNum; without that the run would never reach its end.
        if (signedRun_ && !sha256) {
            Error("[ResourcesUpdateManager] the update record has no SHA-256 for " + name + "; not downloaded");
            OnDownLoadFileFinish(name, false);
        } else if (sha256)
            downloads->StartSignedDownload(name, downLoadURL, "", file.size, file.crc, *sha256, onProgress, onFinish);
        else
            downloads->StartDownload(name, downLoadURL, "", file.size, file.crc, onProgress, onFinish);
        // The cap is set by name after the file has been queued, and only for the deferred set.
        if (backgroundRun_) downloads->CapAsBackground(name, DownloadSettings::BackgroundBytesPerSecond());
    }
}

void ResourcesUpdateManager::OnDownLoadFileProgress(const std::string& fileName, const DownLoadProgress& p) {
    // p.Size replaces the file's earlier value, so it must be the bytes received so far, not an
    // increment. Reports of a 300, b 200 and then a 500 give a total of 700.
    progressInfoGuild[fileName] = p.Size;
    int64_t total = 0;
    for (const auto& [name, bytes] : progressInfoGuild) total += bytes;
    progressGuild->Size = total;
    const double elapsed = SecondsSince(startTime);
    // Speed is the average in KiB per second since the start. Whole KiB are counted first: 5120
    // bytes in 2 seconds give 5 / 2 = 2.5. The lower limit on the time avoids dividing by almost
    // zero.
    if (elapsed > 0.0001) progressGuild->LoadSpeed = static_cast<float>(static_cast<double>(total / 1024) / elapsed);
    SetResourcesUpdateState(false, State::UpdateResourcesProgress, engine::Value::FromObject(progressGuild));
}

// Must be called once for each file of the set, because every call adds to one of the two
// counters. A failed file does not stop the others; the outcome is decided when the last one has
// reported.
void ResourcesUpdateManager::OnDownLoadFileFinish(const std::string& fileName, bool success) {
    if (auto found = downLoadFilesGuild.find(fileName); found != downLoadFilesGuild.end()) {
        auto downloads = ResourceDownloadManager::Instance();
        // The entry is copied before it is erased below, since its data is needed for the space
        // check at the end.
        if (!success && downloads && downloads->IsDiskFull(fileName)) noRoomFiles_.insert(*found);
        downLoadFilesGuild.erase(found);
    }
    if (success)
        ++progressGuild->SuccessNum;
    else
        ++progressGuild->FailedNum;
    // With 10 files, 8 successes and 1 failure make 9, so the run waits; the tenth report
    // completes it, and the one failure then decides how it ends.
    if (progressGuild->SuccessNum + progressGuild->FailedNum != progressGuild->TotalNum) return;
    // Success needs every file. Among failures a lack of room is reported ahead of the general
    // one, even if other files failed for other reasons.
    if (progressGuild->FailedNum == 0) {
        UpdateSuccess();
    } else if (!noRoomFiles_.empty()) {
        // The partial files are gone; what is still missing is what has to fit.
        const FreeSpaceCheck::Verdict verdict = FreeSpaceCheck::Check(noRoomFiles_, UpdateConfigs::PersistentDataPath);
        noRoomFiles_.clear();
        ReportNotEnoughSpace(verdict.neededBytes, verdict.availableBytes);
    } else {
        Error("load fail===============" + fileName);
        SetResourcesUpdateState(true, State::UpdateResourcesFailed);
    }
}

// Tells whether to start without asking about mobile data, not whether the server can be reached.
// With no connection at all it is still true, and the transfers themselves then fail.
bool ResourcesUpdateManager::IsNetWorkReachable(bool allowDownLoadFromNoWifi) {
    return allowDownLoadFromNoWifi || !OnCarrierNetwork();
}

// The listener is looked up when the queued job runs, not when the state is set, so reports still
// waiting at the time of Reset() are dropped. Without a thread manager the report is lost.
void ResourcesUpdateManager::SetResourcesUpdateState(bool isFinish, ResourcesUpdateState state, engine::Value param) {
    auto threads = GameCore::ThreadManager::Instance();
    if (!threads) return;
    std::weak_ptr<engine::Object> self = weak_from_this();
    threads->QueueOnMainThread([self, isFinish, state, param = std::move(param)] {
        auto me = std::static_pointer_cast<ResourcesUpdateManager>(self.lock());
        if (!me || !me->resourcsUpdateAction) return;
        // Taken out before the call, so a listener that starts a new run keeps its registration.
        UpdateAction listener = me->resourcsUpdateAction;
        if (isFinish) me->resourcsUpdateAction = nullptr;
        listener(isFinish, state, param);
    });
}

void ResourcesUpdateManager::UpdateSuccess() {
    // Set only by a run that split its files. From then on BeginUpdate may swap in the deferred
    // set, and later checks treat the user as no longer new.
    if (splitRun_) firstPackageDone_ = true;
    auto result = std::make_shared<VersionPar>();
    result->version = localVersion;
    result->sdkLodingUrl = sdkLodingUrl;
    // A deferred run still has the record of the run that created its set, so it reports the same
    // sequence and text again.
    if (signedRun_ && verifiedRecord_) {
        result->updateSequence = verifiedRecord_->sequence;
        result->updateRecord = verifiedRecordText_;
    }
    SetResourcesUpdateState(true, State::Success, engine::Value::FromObject(result));
}

// Only silences the reports: a running check, request or download goes on, and its states find no
// listener.
void ResourcesUpdateManager::Reset() { resourcsUpdateAction = nullptr; }

}  // namespace ResUpdate
