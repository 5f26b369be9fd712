#pragma once
// The data directory's record of file digests already taken: for each file its size,
// modification and change times (nanoseconds), inode and file digest, so that a check re-reads
// only files whose metadata moved. One text file at the top of the data directory, written
// whole through engine::AtomicFileWriter and trusted whole or not at all: a file that is
// missing, damaged, of another format version or made for another directory loads as empty,
// with the reason. The record is the framework's own; the clean-up of unlisted files spares it.
// Load and Save may run on any thread (one writer per directory at a time); IndexOf and DigestIf
// build their name index on first use, so call them from one thread (entries() from any).

#include <cstdint>
#include <string>
#include <string_view>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ResUpdate {

class DigestCache {
public:
    static constexpr std::string_view FILE_NAME = "digests.cache";
    static constexpr int FORMAT_VERSION = 1;
    // The first line of every record starts with this, followed by the format version.
    static constexpr std::string_view MAGIC = "marlin digest cache ";
    // A record larger than this is taken as damaged rather than read into memory.
    static constexpr int64_t MAX_FILE_BYTES = 256ll << 20;

    // What identifies one state of a file: any change of content moves at least one of these
    // (the change time cannot be set back by anyone but the kernel).
    struct FileStamp {
        int64_t size = 0;
        int64_t mtimeNs = 0;
        int64_t ctimeNs = 0;
        uint64_t inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        std::string name;  // relative to the directory, "/"-separated, no line break
        FileStamp stamp;
        std::string digest;  // 16 upper-case hexadecimal digits
        bool operator==(const Entry&) const = default;
    };

    // Reads the record of `root` (a directory path ending with "/"). On any failure the result
    // is empty and `why` says what was wrong ("missing" for no record at all).
    static DigestCache Load(const std::string& root, std::string* why);
    // Writes the entries (in the given order) as the whole record of `root`, atomically.
    // False with `error` set when the record cannot be written; the old record then stays.
    static bool Save(const std::string& root, int64_t writtenNs, const std::vector<Entry>& entries,
                     std::string* error);
    // The text of a record; Save writes exactly this.
    static std::string Serialize(const std::string& root, int64_t writtenNs, const std::vector<Entry>& entries);
    // Whether the name can be kept in a record (names are one line each).
    static bool CanRecord(std::string_view name) { return name.find('\n') == std::string_view::npos; }

    // The entries in record order (the order of the check that wrote them).
    const std::vector<Entry>& entries() const { return entries_; }
    DigestCache() = default;
    // Movable only: the name index views the names held in entries_.
    DigestCache(DigestCache&&) = default;
    DigestCache& operator=(DigestCache&&) = default;
    DigestCache(const DigestCache&) = delete;
    DigestCache& operator=(const DigestCache&) = delete;

    // The position of `name` in entries() (the first, should a name be recorded twice), or -1.
    std::ptrdiff_t IndexOf(const std::string& name) const;
    // The digest recorded for `name` when its stamp equals `stamp`; null otherwise.
    const std::string* DigestIf(const std::string& name, const FileStamp& stamp) const;
    size_t size() const { return entries_.size(); }
    // True when the record holds exactly these entries (in any order).
    bool HoldsExactly(const std::vector<Entry>& entries) const;

private:
    // Parses `text`; false with `why` on the first fault.
    bool Parse(std::string_view text, const std::string& root, std::string* why);

    std::vector<Entry> entries_;
    // Built on the first IndexOf: a check of an unchanged directory finds its files in order.
    mutable std::unordered_map<std::string_view, size_t> index_;
};

}  // namespace ResUpdate
