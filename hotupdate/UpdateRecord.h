#pragma once
// The signed update record that the publisher lays beside "version.txt" on the resource server
// ("update-record.txt"): the SHA-256 of the exact bytes of the version record, the first-package
// list and the file list, a SHA-256 of every listed file, a sequence number that grows with
// every publish and an expiry time, as one canonical text followed by its Ed25519 signature:
//   marlin update record 1
//   package: <package version>
//   platform: <platform folder>
//   sequence: <decimal, 1 or more>
//   expires: <seconds since 1970-01-01 UTC>
//   version-record: <sha256>
//   first-package-list: <sha256>
//   file-list: <sha256>
//   file: <sha256> <list name>        one line per listed file, sorted by name, names unique
//   signature: <base64 of the 64-byte signature of every byte above>
// Lines end with "\n" only; digests are 64 lower-case hexadecimal digits; numbers have no
// leading zeros. A text is accepted only if it renders back to exactly the same bytes, so every
// record has one spelling. A plain value; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ResUpdate {

class UpdateRecord {
public:
    static constexpr const char* FILE_NAME = "update-record.txt";
    static constexpr const char* FIRST_LINE = "marlin update record 1";
    static constexpr const char* SIGNATURE_PREFIX = "signature: ";
    // Records larger than this are refused unread (a 100,000-file list stays well below it).
    static constexpr size_t MAX_BYTES = 16u << 20;

    struct FileDigest {
        std::string name;
        std::string sha256;
        bool operator==(const FileDigest&) const = default;
    };

    std::string packageVersion;
    std::string platform;
    uint64_t sequence = 0;
    int64_t expires = 0;
    std::string versionRecordSha256;
    std::string firstPackageListSha256;
    std::string fileListSha256;
    std::vector<FileDigest> files;  // kept sorted by name by SortFiles

    bool operator==(const UpdateRecord&) const = default;

    // Sorts the file lines by name (byte order), as the canonical text has them.
    void SortFiles();
    // The digest listed for `name`, or null.
    const std::string* DigestOf(std::string_view name) const;
    // Empty when the fields can be written canonically; otherwise what is wrong.
    std::string Problem() const;

    // The signed bytes: every line above the signature. Call only when Problem() is empty.
    std::string CanonicalText() const;
    // The whole record file: the canonical text and its signature line.
    std::string ToText(std::string_view signature) const;

    // A parsed record with its signed bytes and its raw signature.
    struct Parsed;
    // Splits and parses a record file strictly; nullopt with *error saying what is wrong.
    static std::optional<Parsed> Parse(std::string_view text, std::string* error);
};

struct UpdateRecord::Parsed {
    UpdateRecord record;
    std::string signedText;  // the bytes the signature covers
    std::string signature;   // raw bytes
};

}  // namespace ResUpdate
