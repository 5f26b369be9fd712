#pragma once
// The update side of `marlin publish`: the file list (ids, names, digests, sizes) of the
// published files, the version records and the first-package list.
//   packaged copies, in the package folder:   files.bundle, Resources/version.txt
//                                              ({"version", "packageVersion", "resUrl"}; other keys kept)
//   resource server (with a server folder):    <server>/<packageVersion>/<platform>/
//       the published files, files.bundle, version.txt ({"packageVersion", "version"}),
//       guild.txt (JSON array of the first-package bundle files), and with a signing key
//       update-record.txt (the signed record of all of them, written last; UpdateRecordWriter)
// laid out as the client fetches them: "resUrl" + packageVersion + "/" + platform + "/" + name.
// Ids and order carry over from the previous list, files are rewritten only when their bytes
// changed, and the resource version moves on only when the list did, so a second publish
// differs from the first exactly where the content did. Any single thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/ResourceFiles.h"
#include "tools/publish/UpdateRecordWriter.h"

namespace marlin_publish {

struct ServerOutputOptions {
    std::filesystem::path serverDir;      // empty: packaged copies only
    std::string packageVersion = "1.0";   // path segment and the packaged record's "packageVersion"
    std::string resVersion;               // empty: derived from the previous list (see the header)
    std::string resUrl;                   // the packaged record's "resUrl"
    SigningOptions signing;               // the signed update record (needs serverDir to sign)
};

struct ServerOutputReport {
    std::string resVersion;
    std::filesystem::path serverFolder;  // empty without a server folder
    size_t files = 0;
    size_t changedFiles = 0;  // new or different from the previous list
    size_t removedFiles = 0;  // in the previous list, no longer published
    uint64_t recordSequence = 0;  // the signed update record's sequence; 0 when none was written
    bool keyTrusted = false;      // the package's deploy.json received the public key
};

class ResourceServerWriter {
public:
    // The server folder's name for a package version: "<packageVersion>/<platform>".
    static std::filesystem::path ServerFolder(const ServerOutputOptions& options);

    // `published` are the files just written below `packageDir` (relative, "/"-separated, the
    // bundle extension included); `firstPackage` the bundle files a new player needs. False with
    // *error on a write failure or a bad package version (nothing of the server side is then
    // guaranteed complete; the previous files stay readable, each being replaced atomically).
    static bool Write(const ServerOutputOptions& options, const std::filesystem::path& packageDir,
                      const std::vector<std::string>& published, const std::vector<std::string>& firstPackage,
                      ServerOutputReport* report, std::string* error);

    // Whether the signing options can be carried out (the key loads, a server folder or
    // --trust-sign-key goes with it); false with *error.
    static bool CheckSigning(const ServerOutputOptions& options, std::string* error);

    // The next resource version after `previous` ("1.0.0" when there is none): the last dotted
    // part plus one, or ".1" appended when that part is not a number.
    static std::string NextVersion(const std::optional<std::string>& previous);
    // The list for `published` with ids and order carried over from `previous`.
    static ResUpdate::ResourceFiles BuildList(const std::filesystem::path& packageDir,
                                              const std::vector<std::string>& published,
                                              const ResUpdate::ResourceFiles* previous);
};

}  // namespace marlin_publish
