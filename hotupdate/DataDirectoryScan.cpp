#include "hotupdate/DataDirectoryScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <exception>

#include "app/BaseLogger.h"
#include "app/FileUtil.h"
#include "app/XXHash64.h"
#include "hotupdate/FileDigestPool.h"

namespace ResUpdate {

namespace {

// The file digest reads files in blocks of this size; the digest depends on it.
constexpr size_t kDigestBlock = 65536;

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The name of a listed path relative to the directory, "/"-separated.
std::string RelativeName(const std::string& root, const std::string& path) {
    std::string name = path.starts_with(root) ? path.substr(root.size()) : path;
    std::replace(name.begin(), name.end(), '\\', '/');
    while (name.starts_with('/')) name.erase(0, 1);
    return name;
}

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
    scan->pool_.Post([scan] { scan->Prepare(); });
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
    return scan->result_;
}

void DataDirectoryScan::Prepare() {
    if (options_.readCache) {
        cache_ = DigestCache::Load(root_, &result_.cacheNote);
        LogSetAside(result_.cacheNote);
    }
    for (std::string& path : FileUtil::GetAllFiles(root_)) {
        std::string name = RelativeName(root_, path);
        if (name == DigestCache::FILE_NAME) continue;  // rewritten by the check itself
        paths_.push_back(std::move(path));
        ResourceFile file;
        file.fileName = std::move(name);
        result_.files.push_back(std::move(file));
    }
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

void DataDirectoryScan::Work() {
    const size_t count = total_.load(std::memory_order_relaxed);
    for (;;) {
        const size_t index = next_.fetch_add(1, std::memory_order_relaxed);
        if (index >= count) return;
        if (!cancelled()) TakeDigest(index);
        // The last file done closes the check; acq_rel makes every slot visible to it.
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) Finish();
    }
}

bool DataDirectoryScan::RecentlyChanged(const DigestCache::FileStamp& stamp) const {
    const int64_t settled = startNs_ - options_.recentChangeNs;
    return stamp.mtimeNs >= settled || stamp.ctimeNs >= settled;
}

void DataDirectoryScan::TakeDigest(size_t index) {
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
    if (const std::string* recorded = cache_.DigestIf(file.fileName, entry.stamp)) {
        entry.digest = *recorded;
        fromCache_.fetch_add(1, std::memory_order_relaxed);
    } else {
        try {
            entry.digest = XXHash64::ToHex(XXHash64::ComputeFile(path, kDigestBlock));
        } catch (const std::exception& e) {
            // An unreadable file matches no digest, so the update fetches it anew.
            GameCore::BaseLogger::LogError(engine::Value("[DataDirectoryScan] cannot read " + path + ": " + e.what()));
            file.crc = "-";
            return;
        }
        hashed_.fetch_add(1, std::memory_order_relaxed);
        bytesHashed_.fetch_add(entry.stamp.size, std::memory_order_relaxed);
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
