#pragma once
// The client's judgement of a signed update record before the update uses any list: the record
// must parse in its canonical form, carry a valid signature under the deployment's public key,
// name this package and platform, not have expired, and not be older (a lower sequence number)
// than the record kept after the last successful update. Also the checks of the documents and
// the stored sequence. Stateless; main thread (the stored record is read from the data directory).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hotupdate/UpdateRecord.h"

namespace ResUpdate {

class UpdateRecordCheck {
public:
    // Keys of the data directory's "version.txt" that keep the last good record, written in the
    // same atomic replacement as the resource version they vouch for.
    static constexpr const char* SEQUENCE_KEY = "updateSequence";
    static constexpr const char* RECORD_KEY = "updateRecord";

    struct Expectation {
        std::string publicKey;  // raw 32 bytes
        std::string packageVersion;
        std::string platform;
        int64_t now = 0;                        // seconds since 1970-01-01 UTC
        std::optional<uint64_t> storedSequence;  // none before the first signed update
    };
    struct Outcome {
        std::optional<UpdateRecord> record;  // set when accepted
        std::string refusal;                 // empty when accepted
        bool ok() const { return refusal.empty(); }
    };

    // The verdict on a record file's bytes.
    static Outcome Check(std::string_view text, const Expectation& expect);

    // Empty when the SHA-256 of `bytes` is `sha256`; otherwise the refusal naming `what`.
    static std::string CheckDocument(std::string_view what, std::string_view bytes, const std::string& sha256);

    // The sequence kept in the version record at `versionFilePath` by the last successful signed
    // update of this package version; none when there is no such record (a first install, or a
    // record of an earlier package, whose server tree counts its own sequence).
    static std::optional<uint64_t> StoredSequence(const std::string& versionFilePath, std::string_view packageVersion);

    // Seconds since 1970-01-01 UTC by the device's clock.
    static int64_t Now();
};

}  // namespace ResUpdate
