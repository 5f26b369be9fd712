#pragma once
// One check of a data directory's files, off the calling thread: lists every file (as
// DataDirectoryPlan::ListDataDirectory does) and takes each file digest on a FileDigestPool,
// taking the digest from the directory's DigestCache when a file's size, times and inode are
// unchanged, then records the digests for the next check. Results sit at the file's place in
// the listing, so what the owner decides from them never depends on which thread ran first.
// Start, progress, finished, Wait and Cancel may be called from any thread; result() only after
// finished() returned true (or Wait returned). The pool must outlive the scan's work.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/DataDirectoryPlan.h"
#include "hotupdate/DigestCache.h"
#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

class FileDigestPool;

class DataDirectoryScan : public std::enable_shared_from_this<DataDirectoryScan> {
public:
    // Files changed this close to the start of a check are hashed but not recorded: a later
    // change within the file system's timestamp granularity could leave every stamp as it was.
    static constexpr int64_t RECENT_CHANGE_NS = 2'000'000'000;

    struct Options {
        bool readCache = true;   // take digests of unchanged files from the record
        bool writeCache = true;  // record the digests afterwards (only when they differ from it)
        // When the check counts as started, in nanoseconds of the file-time clock; now if unset.
        std::optional<int64_t> startNs;
        int64_t recentChangeNs = RECENT_CHANGE_NS;
    };
    struct Progress {
        bool listed = false;  // the file count is known
        size_t filesDone = 0;
        size_t filesTotal = 0;
        int64_t bytesHashed = 0;
    };
    struct Result {
        // Listing order; each entry named relative to the directory, with its digest and size.
        std::vector<ResourceFile> files;
        size_t hashed = 0;     // files read
        size_t fromCache = 0;  // files whose digest came from the record
        size_t recorded = 0;   // entries the record holds after the check
        // Why the record was not used ("missing", "damaged ..."); empty when it was, or not read.
        std::string cacheNote;
        bool cacheWritten = false;
        std::string cacheWriteError;  // set when writing the record failed
    };

    // Starts the check of `root` (a directory path ending with "/").
    static std::shared_ptr<DataDirectoryScan> Start(FileDigestPool& pool, std::string root, Options options);
    static std::shared_ptr<DataDirectoryScan> Start(FileDigestPool& pool, std::string root);
    // Starts and waits.
    static Result Run(FileDigestPool& pool, std::string root, Options options);
    static Result Run(FileDigestPool& pool, std::string root);

    Progress progress() const;
    bool finished() const;
    void Wait() const;
    // Files not yet taken are skipped and nothing is recorded; finished() follows shortly.
    void Cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    const Result& result() const { return result_; }
    // Moves the result out (after finished()); result() is empty afterwards.
    Result TakeResult() { return std::move(result_); }

    // The file-time clock now, in nanoseconds.
    static int64_t NowNs();

private:
    DataDirectoryScan(FileDigestPool& pool, std::string root, Options options);
    // Files one worker takes at a time.
    static constexpr size_t FILES_PER_CLAIM = 16;
    struct Tally {
        size_t hashed = 0;
        size_t fromCache = 0;
        int64_t bytes = 0;
    };

    // The two preparations (reading the record, listing the directory) run side by side;
    // the one that ends second goes on to the files.
    void LoadRecord();
    void ListDirectory();
    void SubtreeListed();
    void PreparationDone();
    // Finds each listed file's entry in the record (recordIndex_).
    void MatchRecord();
    void Work();
    void TakeDigest(size_t index, Tally& tally);
    void Finish();
    bool RecentlyChanged(const DigestCache::FileStamp& stamp) const;
    // One line saying why the record is not used.
    void LogSetAside(const std::string& why) const;

    FileDigestPool& pool_;
    const std::string root_;
    const Options options_;
    int64_t startNs_ = 0;

    // Written by the preparations (cache_ and result_.cacheNote by LoadRecord, paths_ and
    // result_.files by ListDirectory) before the file count is published, then only read;
    // freed by Finish after it published the result (only result_ is the owner's then).
    DigestCache cache_;
    std::vector<std::string> paths_;
    // The listing in the making: a top-level file, or a subdirectory and the files of its tree.
    struct Slot {
        std::vector<DataDirectoryPlan::ListedFile> files;
        std::string directory;  // empty for a file
        std::string prefix;
    };
    std::vector<Slot> slots_;  // sized by ListDirectory; slot i then belongs to its worker
    std::atomic<size_t> pendingSubtrees_{0};
    std::vector<std::ptrdiff_t> recordIndex_;  // the file's entry in cache_, or -1
    // Slot i belongs to the worker that took index i until done_ counts it.
    std::vector<DigestCache::Entry> entries_;
    std::vector<char> recordable_;
    Result result_;  // complete when finished_ is set

    std::atomic<int> preparedParts_{0};
    std::atomic<size_t> total_{0};
    std::atomic<bool> listed_{false};
    std::atomic<size_t> next_{0};
    std::atomic<size_t> done_{0};
    std::atomic<size_t> hashed_{0};
    std::atomic<size_t> fromCache_{0};
    std::atomic<int64_t> bytesHashed_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    mutable std::mutex finishMutex_;  // guards the wait on finished_
    mutable std::condition_variable finishedChanged_;
};

}  // namespace ResUpdate
