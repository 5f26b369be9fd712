#pragma once
// What the update does with each file of a data directory, given the server's file list and
// the packaged one: the decision for one file (shared by the resource update and the offline
// check of `marlin verify`) and the listing of the data directory with file digests.
// Any single thread (the update runs it on the main thread).

#include <functional>
#include <string>
#include <vector>

#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

class DataDirectoryPlan {
public:
    enum class FileAction {
        Keep,         // the data-directory copy is current
        UsePackaged,  // the packaged copy is current: the differing data-directory copy goes
        Download,     // fetch the server copy
    };

    // The decision for a server entry; `persistentFile` counts only when `persistentCopyExists`
    // (its file is still on disk). Digests compare as exact texts.
    static FileAction Decide(const ResourceFile& newFile, const ResourceFile* streamFile,
                             const ResourceFile* persistentFile, bool persistentCopyExists);

    // Every regular file below `root` (symbolic links to directories not followed, unreadable
    // directories skipped, the digest record left out) in directory order, depth first: its
    // path and its name relative to `root` with "/" separators.
    struct ListedFile {
        std::string path;
        std::string name;
    };
    static std::vector<ListedFile> ListFiles(const std::string& root);
    // The same for the tree below `directory` (a path ending with "/"), appended to `out`, its
    // names starting with `prefix` (the directory's own name relative to the root, with "/").
    static void ListFilesBelow(const std::string& directory, const std::string& prefix, std::vector<ListedFile>& out);
    // One directory's own entries in readdir order: each regular file (or link to one) to
    // `file`, each subdirectory to `subdirectory` as its path and prefix (not entered).
    static void ReadDirectory(const std::string& directory, const std::string& prefix,
                              const std::function<void(ListedFile)>& file,
                              const std::function<void(std::string path, std::string prefix)>& subdirectory);

    // One entry per regular file below `root` (symbolic links to directories not followed),
    // named relative to it with "/" separators, with its file digest; size is the byte count.
    // Every file is read, on the calling thread (DataDirectoryScan gives the same listing from
    // worker threads and the digest record). The digest record itself is not listed.
    static std::vector<ResourceFile> ListDataDirectory(const std::string& root);

    // The whole check of a data directory, by file name.
    struct Result {
        std::vector<std::string> kept;        // current copy in the data directory
        std::vector<std::string> fromPackage;  // not downloaded: the packaged copy is current
        std::vector<std::string> replaced;    // a stale data-directory copy, downloaded anew
        std::vector<std::string> downloaded;  // no data-directory copy, downloaded
        std::vector<std::string> deleted;     // in the data directory but not (or no longer) wanted
        int64_t downloadBytes = 0;
        bool Differs() const { return !replaced.empty() || !downloaded.empty() || !deleted.empty(); }
    };
    // The framework's own records at the top of the data directory (the scripts' "config.txt",
    // the local "version.txt", the digest record): no list names them, yet deleting them would lose the stored
    // configuration and the version record, so the clean-up of unlisted files spares them.
    static bool IsOwnRecord(const std::string& fileName);

    // `packaged` may be null (no packaged list). Entries named like the file list's own files
    // (`listName`) and the framework's own records are never deleted.
    static Result Check(const std::string& root, const std::vector<ResourceFile>& serverList,
                        const std::vector<ResourceFile>* packaged, const std::string& listName);
    // The same decisions from a listing taken before (ListDataDirectory or DataDirectoryScan).
    static Result Check(std::vector<ResourceFile> listing, const std::vector<ResourceFile>& serverList,
                        const std::vector<ResourceFile>* packaged, const std::string& listName);
};

}  // namespace ResUpdate
