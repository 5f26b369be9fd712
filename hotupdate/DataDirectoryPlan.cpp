/*
 * Works out, by comparing digests, which files of a data directory stay, give way to the packaged
 * copy, are fetched or are to be removed. The listing half walks the tree from ListFiles through
 * ListFilesBelow and ReadDirectory, and ListDataDirectory adds digest and size to each name. Check
 * then passes each server entry through Decide and sorts the names into a Result. Nothing is
 * deleted or downloaded here: the caller acts on the Result.
 */
#include "hotupdate/DataDirectoryPlan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/AppConst.h"
#include "app/ConfigManager.h"
#include "app/FileUtil.h"
#include "app/Util.h"
#include "hotupdate/DigestCache.h"
#include "hotupdate/ResourceFileList.h"

namespace ResUpdate {

namespace fs = std::filesystem;

// The data-directory copy is weighed first, so it is kept even when the packaged copy matches too.
// With server digest A, local B and packaged A the answer is UsePackaged; with packaged C, or no
// packaged entry, it is Download.
DataDirectoryPlan::FileAction DataDirectoryPlan::Decide(const ResourceFile& newFile, const ResourceFile* streamFile,
                                                        const ResourceFile* persistentFile, bool persistentCopyExists) {
    if (persistentFile && persistentCopyExists) {
        if (persistentFile->crc == newFile.crc) return FileAction::Keep;
        if (streamFile && streamFile->crc == newFile.crc) return FileAction::UsePackaged;
        return FileAction::Download;
    }
    if (streamFile && streamFile->crc == newFile.crc) return FileAction::UsePackaged;
    return FileAction::Download;
}

namespace {

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

}  // namespace

// `directory` must end with "/", since entry names are appended to it directly. The callbacks run
// while the directory is still open, so a recursive walk holds one open directory per level.
void DataDirectoryPlan::ReadDirectory(const std::string& directory, const std::string& prefix,
                                      const std::function<void(ListedFile)>& file,
                                      const std::function<void(std::string path, std::string prefix)>& subdirectory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (IsDotOrDotDot(entry->d_name)) continue;
        std::string path = directory + entry->d_name;
        unsigned char type = entry->d_type;
        // Some file systems leave the type unset. lstat, unlike stat, still reports a link as a
        // link, so a linked directory is not mistaken for a real one and entered.
        if (type == DT_UNKNOWN) {
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0) continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            subdirectory(path + "/", prefix + entry->d_name + "/");
            continue;
        }
        if (type == DT_LNK) {  // counts when it leads to a file; a link to a directory is not entered
            struct stat info {};
            // stat follows the link, so a dangling one fails here and is skipped.
            if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        } else if (type != DT_REG) {
            continue;
        }
        std::string name = prefix + entry->d_name;
        std::replace(name.begin(), name.end(), '\\', '/');  // names use "/" whatever the file system's
        // The whole relative name is compared, so only the record at the root is left out.
        if (name == DigestCache::FILE_NAME) continue;  // the framework's record, not content
        file({std::move(path), std::move(name)});
    }
    ::closedir(dir);
}

void DataDirectoryPlan::ListFilesBelow(const std::string& directory, const std::string& prefix,
                                       std::vector<ListedFile>& out) {
    // Depth first: a subdirectory's files come where the subdirectory was met.
    ReadDirectory(
        directory, prefix, [&out](ListedFile file) { out.push_back(std::move(file)); },
        [&out](std::string path, std::string subPrefix) { ListFilesBelow(path, subPrefix, out); });
}

std::vector<DataDirectoryPlan::ListedFile> DataDirectoryPlan::ListFiles(const std::string& root) {
    std::vector<ListedFile> files;
    // Without this an empty root would become "/" below and the walk would cover the whole file
    // system.
    if (root.empty()) return files;
    ListFilesBelow(root.ends_with('/') ? root : root + "/", "", files);
    return files;
}

std::vector<ResourceFile> DataDirectoryPlan::ListDataDirectory(const std::string& root) {
    std::vector<ResourceFile> files;
    for (ListedFile& listed : ListFiles(root)) {
        ResourceFile entry;
        // Digest and size are read through the full path, while the entry keeps the relative name
        // that server entries are matched by.
        entry.crc = GameLogic::Util::hash64file(listed.path);
        entry.size = FileUtil::GetFileBytesSize(listed.path);
        entry.fileName = std::move(listed.name);
        files.push_back(std::move(entry));
    }
    return files;
}

DataDirectoryPlan::Result DataDirectoryPlan::Check(const std::string& root, const std::vector<ResourceFile>& serverList,
                                                   const std::vector<ResourceFile>* packaged,
                                                   const std::string& listName) {
    return Check(ListDataDirectory(root), serverList, packaged, listName);
}

// Takes the listing by value because matching uses it up: each server name takes its entry out,
// and what remains is unknown to the server.
DataDirectoryPlan::Result DataDirectoryPlan::Check(std::vector<ResourceFile> listing,
                                                   const std::vector<ResourceFile>& serverList,
                                                   const std::vector<ResourceFile>* packaged,
                                                   const std::string& listName) {
    Result result;
    std::optional<ResourceFileList> stream;
    if (packaged) stream.emplace(*packaged);
    ResourceFileList persistent(std::move(listing));
    result.kept.reserve(serverList.size());
    for (const ResourceFile& file : serverList) {
        const ResourceFile* streamFile = stream ? stream->TakeEntry(file.fileName) : nullptr;
        const ResourceFile* persistentFile = persistent.TakeEntry(file.fileName);
        // The listing was read from disk, so having an entry stands for the file existing.
        const FileAction action = Decide(file, streamFile, persistentFile, persistentFile != nullptr);
        switch (action) {
            case FileAction::Keep:
                result.kept.push_back(file.fileName);
                break;
            case FileAction::UsePackaged:
                result.fromPackage.push_back(file.fileName);
                // A stale local copy is named in both lists, so that its removal lets the packaged
                // file serve.
                if (persistentFile) result.deleted.push_back(file.fileName);
                break;
            case FileAction::Download:
                (persistentFile ? result.replaced : result.downloaded).push_back(file.fileName);
                // Counts the server's size, for replaced and new files alike: a stale file of 300
                // bytes and a missing one of 200 add up to 500.
                result.downloadBytes += file.size;
                break;
        }
    }
    persistent.ForEachRemaining([&](const ResourceFile& left) {
        // `listName` may occur anywhere in the name, so a file in a subdirectory or with an added
        // suffix is spared as well.
        if (left.fileName.find(listName) == std::string::npos && !IsOwnRecord(left.fileName))
            result.deleted.push_back(left.fileName);
    });
    return result;
}

// Matches the exact relative name, unlike the list-name test in Check: a "config.txt" inside a
// subdirectory is not spared.
bool DataDirectoryPlan::IsOwnRecord(const std::string& fileName) {
    return fileName == GameLogic::ConfigManager::configFileName || fileName == GameLogic::AppConst::GameVersionFile ||
           fileName == DigestCache::FILE_NAME;
}

}  // namespace ResUpdate
