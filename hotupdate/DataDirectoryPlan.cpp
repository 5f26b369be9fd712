#include "hotupdate/DataDirectoryPlan.h"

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

std::vector<ResourceFile> DataDirectoryPlan::ListDataDirectory(const std::string& root) {
    std::vector<ResourceFile> files;
    for (const std::string& path : FileUtil::GetAllFiles(root)) {
        std::string name = path.starts_with(root) ? path.substr(root.size()) : path;
        std::replace(name.begin(), name.end(), '\\', '/');
        while (name.starts_with('/')) name.erase(0, 1);
        if (name == DigestCache::FILE_NAME) continue;
        ResourceFile entry;
        entry.fileName = std::move(name);
        entry.crc = GameLogic::Util::hash64file(path);
        entry.size = FileUtil::GetFileBytesSize(path);
        files.push_back(std::move(entry));
    }
    return files;
}

DataDirectoryPlan::Result DataDirectoryPlan::Check(const std::string& root, const std::vector<ResourceFile>& serverList,
                                                   const std::vector<ResourceFile>* packaged,
                                                   const std::string& listName) {
    return Check(ListDataDirectory(root), serverList, packaged, listName);
}

DataDirectoryPlan::Result DataDirectoryPlan::Check(std::vector<ResourceFile> listing,
                                                   const std::vector<ResourceFile>& serverList,
                                                   const std::vector<ResourceFile>* packaged,
                                                   const std::string& listName) {
    Result result;
    std::optional<ResourceFileList> stream;
    if (packaged) stream.emplace(*packaged);
    ResourceFileList persistent(std::move(listing));
    for (const ResourceFile& file : serverList) {
        const auto streamFile = stream ? stream->Take(file.fileName) : std::nullopt;
        const auto persistentFile = persistent.Take(file.fileName);
        const FileAction action = Decide(file, streamFile ? &*streamFile : nullptr,
                                         persistentFile ? &*persistentFile : nullptr, persistentFile.has_value());
        switch (action) {
            case FileAction::Keep:
                result.kept.push_back(file.fileName);
                break;
            case FileAction::UsePackaged:
                result.fromPackage.push_back(file.fileName);
                if (persistentFile) result.deleted.push_back(file.fileName);
                break;
            case FileAction::Download:
                (persistentFile ? result.replaced : result.downloaded).push_back(file.fileName);
                result.downloadBytes += file.size;
                break;
        }
    }
    for (const ResourceFile& left : persistent.Remaining())
        if (left.fileName.find(listName) == std::string::npos && !IsOwnRecord(left.fileName))
            result.deleted.push_back(left.fileName);
    return result;
}

bool DataDirectoryPlan::IsOwnRecord(const std::string& fileName) {
    return fileName == GameLogic::ConfigManager::configFileName || fileName == GameLogic::AppConst::GameVersionFile ||
           fileName == DigestCache::FILE_NAME;
}

}  // namespace ResUpdate
