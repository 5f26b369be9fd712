#pragma once
// The signed side of `marlin publish --sign-key`: after the resource-server folder has been
// written, the update record (hotupdate/UpdateRecord.h) of the exact bytes now in it — the
// version record, the first-package list, the file list and every listed file — with the next
// sequence number and an expiry time, signed and written last, beside "version.txt", so that a
// client never sees a record naming documents that are not yet in place. Any single thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "hotupdate/ResourceFiles.h"
#include "tools/publish/UpdateSigningKey.h"

namespace marlin_publish {

struct SigningOptions {
    std::filesystem::path signKey;      // empty: no signed record
    std::optional<uint64_t> sequence;   // empty: one more than the folder's previous record
    int validDays = 30;                 // the record expires this many days after publishing
    std::optional<int64_t> expiresAt;   // an exact expiry (seconds since 1970) instead of validDays
    bool trustSignKey = false;          // also put the key's public half into the package's deploy.json
};

class UpdateRecordWriter {
public:
    static constexpr int MAX_VALID_DAYS = 3650;

    // Writes `folder`/update-record.txt for `list` (the list just written there) and gives its
    // sequence. False with *error, leaving the previous record in place.
    static bool Write(const UpdateSigningKey& key, const SigningOptions& options, const std::string& packageVersion,
                      const std::filesystem::path& folder, const ResUpdate::ResourceFiles& list, uint64_t* sequence,
                      std::string* error);

    // The sequence of the record already in `folder`; 0 when there is none. False with *error
    // when there is one that cannot be read (a sequence must then be given).
    static bool PreviousSequence(const std::filesystem::path& folder, uint64_t* sequence, std::string* error);

    // Sets "updatePublicKey" in `packageDir`/Resources/deploy.json (created when missing), other
    // keys kept. False with *error.
    static bool TrustKeyInPackage(const std::filesystem::path& packageDir, const UpdateSigningKey& key,
                                  std::string* error);
};

}  // namespace marlin_publish
