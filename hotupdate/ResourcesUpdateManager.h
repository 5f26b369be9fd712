#pragma once
// Brings the data directory up to date with the resource server: fetches the first-package
// list ("guild.txt") and the server's version record ("version.txt"), downloads the server's
// file list, decides file by file whether the server, packaged or data-directory copy is
// current, deletes data-directory files the list no longer names, and downloads the rest
// through the download manager. Every step is reported to one listener as a
// ResourcesUpdateState, always on the main thread through the main-thread queue. A new user's
// files outside the first package are kept back (the deferred set) for a later run.
// Every name of a server list is checked (ServerFileName) before anything is written or
// deleted; a list with one bad name ends the run with a failure and touches nothing.
// When the deployment names an update public key (UpdateSigningSettings), the server's signed
// record (UpdateRecord) is fetched and judged first, every document is checked against it before
// it is used, and every file against its SHA-256 before it is moved into place; a refusal ends
// the run with GetGameConfigsFailed(UPDATE_REFUSED) before anything is downloaded or deleted.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/Seam.h"
#include "hotupdate/DataDirectoryScan.h"
#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/ResUpdateProgress.h"
#include "hotupdate/ResourceFile.h"
#include "hotupdate/ResourceFileList.h"
#include "hotupdate/ResourcesUpdateState.h"
#include "hotupdate/UpdateRecord.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace engine {
class Coroutine;
class WebRequest;
}

namespace ResUpdate {

class ResourcesUpdateManager : public GameCore::BehaviourSingleton<ResourcesUpdateManager> {
public:
    // (finished flag, state, parameter); see ResourcesUpdateState for the parameters.
    using UpdateAction = std::function<void(bool isFinish, ResourcesUpdateState state, const engine::Value& param)>;
    using FileMap = std::map<std::string, ResourceFile>;
    using ProgressMap = std::map<std::string, int64_t>;

    // Time limit of each request for the server documents.
    static constexpr int REQUEST_TIMEOUT_SECONDS = 30;
    // The parameter of GetGameConfigsFailed when a signed update was refused (the record is
    // missing, malformed, tampered with, expired or older, or a document does not match it),
    // so that the screen can say so; other failures carry no parameter.
    static constexpr const char* UPDATE_REFUSED = "update refused";

    const char* TypeName() const override { return "ResourcesUpdateManager"; }
    ResourcesUpdateManager();
    // Stops a check in progress (its files are skipped) and joins the digest workers.
    ~ResourcesUpdateManager() override;

    // Worker threads that take the file digests of the data-directory check; 0 (the default)
    // means FileDigestPool::DefaultThreadCount(). Read when the first check starts.
    static int checkThreads;

    // Entry point: a new run reporting to `listener`.
    void BeginUpdate(const std::optional<std::string>& localVersion, UpdateAction listener);
    void OldUserBeginDownLoad(bool allowDownLoadFromNoWifi);
    // Announces the current set (state 4 or 5 with [total bytes, start action]) or, when it is
    // empty, reports Success.
    void BeginDownLoad(bool allowDownLoadFromNoWifi);
    engine::Routine GetGameVersion();
    void DownLoadVersionFiles();
    // The file list of a signed update: fetched into memory, checked against the record and
    // only then written into the data directory.
    engine::Routine DownLoadSignedFileList();
    void DownLoadVersionFilesFinishCallBack(const std::string& fileName, bool isSuccess);
    // Reads the lists and starts the check of the data directory on the digest workers; the
    // frame that sees the check finished takes the decisions (see ApplyDataDirectoryCheck).
    void CalculateDownLoadFiles();
    // The decisions of CalculateDownLoadFiles from the data directory's listing: which files
    // stay, which go, which are downloaded now and which later; then BeginDownLoad.
    void ApplyDataDirectoryCheck(std::vector<ResourceFile> persistentFiles);
    // True while the data-directory check runs; its progress for the update screen.
    bool IsChecking() const { return check_ != nullptr; }
    std::optional<DataDirectoryScan::Progress> CheckProgress() const;
    // Whether the server's entry must be downloaded, given the packaged and data-directory
    // entries (either may be null). Deletes the data-directory copy when the packaged one is
    // current.
    bool CheckNeedDownLoad(const ResourceFile& newFile, const ResourceFile* streamFile,
                           const ResourceFile* persistentFile);
    // Deletes every listed data-directory file except the file list's own files.
    void DeleteUnUseFiles(const std::vector<ResourceFile>* list);
    // The list of the downloaded file-list bundle; nullopt with an error log when unreadable.
    std::optional<std::vector<ResourceFile>> GetNewResourceFiles();
    // The packaged list, or nullopt ("GetStreamResourceFiles is null!") when there is none.
    std::optional<std::vector<ResourceFile>> GetStreamResourceFiles();
    // One entry per file below the data directory, named relative to it, with its digest.
    // Waits for the digest workers (the update itself does not: CalculateDownLoadFiles).
    std::vector<ResourceFile> GetPersistentDataResourcesFiles();
    static std::optional<ResourceFile> GetResourceFile(ResourceFileList* list, const std::string& name);

    void OnDownLoadFileProgress(const std::string& fileName, const DownLoadProgress& progress);
    void OnDownLoadFileFinish(const std::string& fileName, bool success);
    static bool IsNetWorkReachable(bool allowDownLoadFromNoWifi);
    // Queues the report for the main-thread pass; a finishing state drops the listener.
    void SetResourcesUpdateState(bool isFinish, ResourcesUpdateState state, engine::Value param = {});
    void UpdateSuccess();
    // Drops the listener.
    void Reset();

    // The current set (downloaded now) and the deferred set (a new user's other files).
    FileMap downLoadFilesGuild;
    ProgressMap progressInfoGuild;
    std::shared_ptr<ResUpdateProgress> progressGuild = std::make_shared<ResUpdateProgress>();
    FileMap downLoadFiles;
    ProgressMap progressInfo;
    std::shared_ptr<ResUpdateProgress> progress = std::make_shared<ResUpdateProgress>();

    std::string downLoadURL;
    std::string localVersion;
    std::optional<std::string> sdkLodingUrl;
    std::chrono::steady_clock::time_point startTime;
    UpdateAction resourcsUpdateAction;

    // Seam to the multi-language table of the UI layer: the art-font folder ("DirName") of a
    // language, or nullopt when the table has no such language. Until installed, no language
    // is known and no art-font entry is skipped.
    static GameCore::Seam<std::optional<std::string>(int32_t language)> artFontDirectory;
    // Seam to the network layer's certificate check, applied to the requests for the server
    // documents (public-key pinning when the deployment names a key). Until installed the
    // usual certificate-authority checks alone apply.
    static GameCore::Seam<void(engine::WebRequest& request)> certificateCheck;

private:
    // The language position of the stored "multi_language" preference.
    static int32_t LanguagePosition();
    bool IsOtherLanguagesArtFont(const std::string& fileName) const;
    // Every name of the list passes ServerFileName; otherwise logs the first bad one.
    bool AllNamesSafe(const std::vector<ResourceFile>& files) const;
    void StartCurrentSet();
    engine::Value StartAction();
    // Reports NotEnoughDiskSpace (finishing) when the files would not fit; true when they fit.
    bool EnsureRoomFor(const FileMap& files);
    void ReportNotEnoughSpace(int64_t neededBytes, int64_t availableBytes);

    void ClearDeferredSet();
    void Update() override;
    FileDigestPool& DigestPool();
    void StopCheck();
    // Ends the run with GetGameConfigsFailed(UPDATE_REFUSED) and an error line saying why.
    void RefuseUpdate(const std::string& reason);
    // Judges the server's record against the deployment key, the clock and the kept sequence;
    // keeps it when accepted, otherwise refuses the run (false).
    bool AcceptRecord(const std::string& recordText, const std::string& packageVersion);
    // Whether a document's bytes match the record's digest; otherwise refuses the run (false).
    bool MatchesRecord(const std::string& name, const std::string& bytes, const std::string& sha256);
    // A signed run's record names exactly the list's files; otherwise the run is refused (false).
    // Unsigned runs give true without checking.
    bool CheckRecordCoversList(const std::vector<ResourceFile>& files);

    // This run checks the server's signed record (deploy.json names a public key).
    bool signedRun_ = false;
    // The accepted record of the last signed run and its file's text (kept for the deferred set
    // and written with the version record on success).
    std::optional<UpdateRecord> verifiedRecord_;
    std::string verifiedRecordText_;
    std::shared_ptr<engine::Coroutine> listRoutine_;

    std::shared_ptr<engine::Coroutine> versionRoutine_;
    std::unique_ptr<FileDigestPool> digestPool_;
    // The check in progress and the lists it is checked against.
    std::shared_ptr<DataDirectoryScan> check_;
    std::vector<ResourceFile> checkNewFiles_;
    std::optional<std::vector<ResourceFile>> checkStreamFiles_;
    // This run split the files into the first package and the deferred rest.
    bool splitRun_ = false;
    // A split run has succeeded: the deferred set may be swapped in, and no later check splits.
    bool firstPackageDone_ = false;
    // This run downloads the deferred set while the game runs: its transfers are capped.
    bool backgroundRun_ = false;
    // Files of the current set whose download ran out of room, for the report at its end.
    FileMap noRoomFiles_;
};

}  // namespace ResUpdate
