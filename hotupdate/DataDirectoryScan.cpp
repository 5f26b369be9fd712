#include "hotupdate/DataDirectoryScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <exception>

#include "app/BaseLogger.h"
#include "app/FileUtil.h"
#include "hotupdate/DataDirectoryPlan.h"
#include "app/XXHash64.h"
#include "hotupdate/FileDigestPool.h"

namespace ResUpdate {

namespace {

// The file digest reads files in blocks of this size; the digest depends on it.
constexpr size_t kDigestBlock = 65536;

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

void DataDirectoryScan::LogSetAside(const std::string& why) const {
    if (why.empty()) return;
    const std::string path = root_ + std::string(DigestCache::FILE_NAME);
    if (why == "missing")
        GameCore::BaseLogger::Log(engine::Value("[DataDirectoryScan] no digest record at " + path + "; every file is read"));
    else
        GameCore::BaseLogger::LogWarning(
            engine::Value("[DataDirectoryScan] the digest record " + path + " is " + why + "; every file is read"));
}

int64_t DataDirectoryScan::NowNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

DataDirectoryScan::DataDirectoryScan(FileDigestPool& pool, std::string root, Options options)
    : pool_(pool), root_(std::move(root)), options_(options) {}

std::shared_ptr<DataDirectoryScan> DataDirectoryScan::Start(FileDigestPool& pool, std::string root, Options options) {
    if (!root.ends_with('/')) root += '/';
    std::shared_ptr<DataDirectoryScan> scan(new DataDirectoryScan(pool, std::move(root), options));
    // Taken before anything is listed: every change after this moment stamps a later time.
    scan->startNs_ = options.startNs.value_or(NowNs());
    // The record is read while the directory is listed; the later of the two starts the files.
    if (options.readCache) scan->pool_.Post([scan] { scan->LoadRecord(); });
    scan->pool_.Post([scan] { scan->ListDirectory(); });
    return scan;
}

std::shared_ptr<DataDirectoryScan> DataDirectoryScan::Start(FileDigestPool& pool, std::string root) {
    return Start(pool, std::move(root), Options());
}

DataDirectoryScan::Result DataDirectoryScan::Run(FileDigestPool& pool, std::string root) {
    return Run(pool, std::move(root), Options());
}

DataDirectoryScan::Result DataDirectoryScan::Run(FileDigestPool& pool, std::string root, Options options) {
    auto scan = Start(pool, std::move(root), options);
    scan->Wait();
    return scan->TakeResult();
}

void DataDirectoryScan::LoadRecord() {
    cache_ = DigestCache::Load(root_, &result_.cacheNote);
    LogSetAside(result_.cacheNote);
    PreparationDone();
}

void DataDirectoryScan::ListDirectory() {
    // The top level here; each subdirectory's tree on a worker of its own, into its slot, so the
    // joined slots give the listing's depth-first order.
    DataDirectoryPlan::ReadDirectory(
        root_, "", [this](DataDirectoryPlan::ListedFile file) { slots_.push_back({{std::move(file)}, "", ""}); },
        [this](std::string path, std::string prefix) { slots_.push_back({{}, std::move(path), std::move(prefix)}); });
    size_t subtrees = 0;
    for (const Slot& slot : slots_) subtrees += slot.directory.empty() ? 0 : 1;
    pendingSubtrees_.store(subtrees + 1, std::memory_order_relaxed);  // + 1 for this step
    auto self = shared_from_this();
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].directory.empty()) continue;
        pool_.Post([self, i] {
            Slot& slot = self->slots_[i];
            if (!self->cancelled()) DataDirectoryPlan::ListFilesBelow(slot.directory, slot.prefix, slot.files);
            self->SubtreeListed();
        });
    }
    SubtreeListed();
}

void DataDirectoryScan::SubtreeListed() {
    // acq_rel: the last one sees every slot.
    if (pendingSubtrees_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    size_t count = 0;
    for (const Slot& slot : slots_) count += slot.files.size();
    paths_.reserve(count);
    result_.files.reserve(count);
    for (Slot& slot : slots_) {
        for (DataDirectoryPlan::ListedFile& listed : slot.files) {
            paths_.push_back(std::move(listed.path));
            ResourceFile file;
            file.fileName = std::move(listed.name);
            result_.files.push_back(std::move(file));
        }
    }
    slots_.clear();
    PreparationDone();
}

void DataDirectoryScan::PreparationDone() {
    // acq_rel: the second one sees what the first wrote.
    const int parts = options_.readCache ? 2 : 1;
    if (preparedParts_.fetch_add(1, std::memory_order_acq_rel) + 1 != parts) return;
    MatchRecord();
    const size_t count = paths_.size();
    entries_.resize(count);
    recordable_.assign(count, 0);
    total_.store(count, std::memory_order_relaxed);
    listed_.store(true, std::memory_order_release);
    if (count == 0) {
        Finish();
        return;
    }
    // The caller's worker is one of them: it goes straight on to the files.
    const size_t workers = std::min(count, static_cast<size_t>(pool_.threadCount()));
    auto self = shared_from_this();
    for (size_t i = 1; i < workers; ++i) pool_.Post([self] { self->Work(); });
    Work();
}

void DataDirectoryScan::MatchRecord() {
    // The record keeps the listing's order, so walking both together finds nearly every file
    // without a lookup; the name index is built only when the order breaks.
    const std::vector<DigestCache::Entry>& recorded = cache_.entries();
    recordIndex_.assign(result_.files.size(), -1);
    size_t next = 0;
    for (size_t i = 0; i < result_.files.size() && !recorded.empty(); ++i) {
        const std::string& name = result_.files[i].fileName;
        std::ptrdiff_t at = -1;
        if (next < recorded.size() && recorded[next].name == name)
            at = static_cast<std::ptrdiff_t>(next);
        else
            at = cache_.IndexOf(name);
        if (at < 0) continue;
        recordIndex_[i] = at;
        next = static_cast<size_t>(at) + 1;
    }
}

void DataDirectoryScan::Work() {
    const size_t count = total_.load(std::memory_order_relaxed);
    for (;;) {
        // Files are taken a few at a time so the shared counters are not touched per file.
        const size_t first = next_.fetch_add(FILES_PER_CLAIM, std::memory_order_relaxed);
        if (first >= count) return;
        const size_t last = std::min(count, first + FILES_PER_CLAIM);
        Tally tally;
        for (size_t index = first; index < last; ++index)
            if (!cancelled()) TakeDigest(index, tally);
        hashed_.fetch_add(tally.hashed, std::memory_order_relaxed);
        fromCache_.fetch_add(tally.fromCache, std::memory_order_relaxed);
        bytesHashed_.fetch_add(tally.bytes, std::memory_order_relaxed);
        // The last file done closes the check; acq_rel makes every slot visible to it.
        if (done_.fetch_add(last - first, std::memory_order_acq_rel) + (last - first) == count) Finish();
    }
}

bool DataDirectoryScan::RecentlyChanged(const DigestCache::FileStamp& stamp) const {
    const int64_t settled = startNs_ - options_.recentChangeNs;
    return stamp.mtimeNs >= settled || stamp.ctimeNs >= settled;
}

void DataDirectoryScan::TakeDigest(size_t index, Tally& tally) {
    const std::string& path = paths_[index];
    ResourceFile& file = result_.files[index];
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // Gone since the listing, or not a file: as the plain listing reports it.
        file.crc = "-";
        file.size = FileUtil::GetFileBytesSize(path);
        return;
    }
    DigestCache::Entry& entry = entries_[index];
    entry.name = file.fileName;
    entry.stamp = {static_cast<int64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim),
                   static_cast<uint64_t>(info.st_ino)};
    file.size = entry.stamp.size;
    const std::ptrdiff_t at = recordIndex_[index];
    const DigestCache::Entry* recorded = at < 0 ? nullptr : &cache_.entries()[static_cast<size_t>(at)];
    if (recorded && recorded->stamp == entry.stamp) {
        entry.digest = recorded->digest;
        ++tally.fromCache;
    } else {
        try {
            entry.digest = XXHash64::ToHex(XXHash64::ComputeFile(path, kDigestBlock));
        } catch (const std::exception& e) {
            // An unreadable file matches no digest, so the update fetches it anew.
            GameCore::BaseLogger::LogError(engine::Value("[DataDirectoryScan] cannot read " + path + ": " + e.what()));
            file.crc = "-";
            return;
        }
        ++tally.hashed;
        tally.bytes += entry.stamp.size;
    }
    file.crc = entry.digest;
    recordable_[index] = DigestCache::CanRecord(entry.name) && !RecentlyChanged(entry.stamp);
}

void DataDirectoryScan::Finish() {
    result_.hashed = hashed_.load(std::memory_order_relaxed);
    result_.fromCache = fromCache_.load(std::memory_order_relaxed);
    if (!cancelled() && options_.writeCache) {
        std::vector<DigestCache::Entry> record;
        record.reserve(entries_.size());
        for (size_t i = 0; i < entries_.size(); ++i)
            if (recordable_[i]) record.push_back(std::move(entries_[i]));
        result_.recorded = record.size();
        // An unchanged record is not rewritten: a check of a settled directory writes nothing.
        const bool same = options_.readCache && result_.cacheNote.empty() && cache_.HoldsExactly(record);
        if (!same) {
            result_.cacheWritten = DigestCache::Save(root_, startNs_, record, &result_.cacheWriteError);
            if (!result_.cacheWritten)
                GameCore::BaseLogger::LogWarning(engine::Value("[DataDirectoryScan] the digest record of " + root_ +
                                                               " cannot be written: " + result_.cacheWriteError));
        }
    }
    {
        std::lock_guard<std::mutex> lock(finishMutex_);
        finished_.store(true, std::memory_order_release);
    }
    finishedChanged_.notify_all();
    // The working state is freed here, while the owner already takes the result.
    cache_ = DigestCache();
    std::vector<std::string>().swap(paths_);
    std::vector<std::ptrdiff_t>().swap(recordIndex_);
    std::vector<DigestCache::Entry>().swap(entries_);
    std::vector<char>().swap(recordable_);
}

DataDirectoryScan::Progress DataDirectoryScan::progress() const {
    Progress p;
    p.listed = listed_.load(std::memory_order_acquire);
    p.filesTotal = total_.load(std::memory_order_relaxed);
    p.filesDone = std::min(done_.load(std::memory_order_relaxed), p.filesTotal);
    p.bytesHashed = bytesHashed_.load(std::memory_order_relaxed);
    return p;
}

bool DataDirectoryScan::finished() const { return finished_.load(std::memory_order_acquire); }

void DataDirectoryScan::Wait() const {
    std::unique_lock<std::mutex> lock(finishMutex_);
    finishedChanged_.wait(lock, [this] { return finished_.load(std::memory_order_acquire); });
}

void DataDirectoryScan::Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

}  // namespace ResUpdate
