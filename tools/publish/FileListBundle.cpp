/*
 * Turns a resource list into JSON, packs it as the one entry of an archive held in memory, and
 * puts those bytes on disk. Writing builds everything first, so a failed build returns before
 * touching the target folder or file.
 */
#include "tools/publish/FileListBundle.h"

#include "tools/publish/BundleWriter.h"

namespace marlin_publish {

bool FileListBundle::Build(const ResUpdate::ResourceFiles& list, std::string* out, std::string* error) {
    BundleWriter writer;
    writer.Add(ResUpdate::ResourceFiles::ASSET_ENTRY, list.ToJson());
    return writer.BuildArchive(out, error);
}

bool FileListBundle::Write(const std::filesystem::path& path, const ResUpdate::ResourceFiles& list,
                           std::string* error) {
    std::string bytes;
    if (!Build(list, &bytes, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return BundleWriter::WriteFileAtomically(path, bytes, error);
}

}  // namespace marlin_publish
