/*
 * Turns a list of file entries into one checksummed text record and back, and answers lookups by
 * name and stamp from the loaded list. Save checks that the names, digests and root fit the line
 * format, then hands Serialize's text to the atomic writer. Load reads the file into one buffer,
 * and Parse accepts it only when version, checksum, root and entry count agree. IndexOf builds the
 * name index from the entries on demand; DigestIf relies on it, and so does HoldsExactly when the
 * order differs.
 */
#include "hotupdate/DigestCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Crc32.h"

namespace ResUpdate {

namespace {

constexpr std::string_view kRootKey = "root\t";
constexpr std::string_view kWrittenKey = "written\t";
constexpr std::string_view kEntriesKey = "entries\t";
constexpr std::string_view kCrcKey = "crc32\t";

// Takes the next line (without its "\n") off the front of `text`; false when no full line is left.
bool NextLine(std::string_view& text, std::string_view& line) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

// Takes a tab-ended field off the front of `line`.
bool NextField(std::string_view& line, std::string_view& field) {
    const size_t end = line.find('\t');
    if (end == std::string_view::npos) return false;
    field = line.substr(0, end);
    line.remove_prefix(end + 1);
    return true;
}

// The whole text has to be the number: from_chars stops at the first foreign character, so "12x"
// fails the end test, and a value too large for Number comes back as an error code.
template <typename Number>
bool ParseNumber(std::string_view text, Number& out, int base = 10) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

bool IsDigest(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Parse compares this text as it stands, so the zero padding and upper case belong to the format:
// 0x1A2B gives "00001A2B". Eight digits and the terminator fill the nine bytes.
std::string Crc32Hex(std::string_view bytes) {
    char hex[9];
    std::snprintf(hex, sizeof(hex), "%08" PRIX32, engine::Crc32::Of(bytes));
    return hex;
}

// The whole file in one buffer (`expected` bytes as stat saw them; a file that grew is read whole).
bool ReadWhole(const std::string& path, size_t expected, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The spare byte lets an unchanged file reach its end without growing the buffer: 100 expected
    // bytes leave one free, and the next read returns 0. It also keeps the doubling below from
    // starting at zero.
    text.resize(expected + 1);
    size_t filled = 0;
    bool ok = true;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > static_cast<size_t>(DigestCache::MAX_FILE_BYTES)) {
                ok = false;
                break;
            }
            text.resize(text.size() * 2);
        }
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        // An interrupted read moved no bytes and is simply repeated; a result of 0 is the end of
        // the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the zero bytes that resize put behind the data; Parse needs the closing newline to
    // be the last byte.
    text.resize(filled);
    return ok;
}

}  // namespace

DigestCache DigestCache::Load(const std::string& root, std::string* why) {
    DigestCache cache;
    const std::string path = root + std::string(FILE_NAME);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (why) *why = "missing";
        return cache;
    }
    // Checked before opening, since opening a pipe could block, and since the size from stat
    // decides how much ReadWhole allocates at first.
    if (!S_ISREG(info.st_mode) || info.st_size > MAX_FILE_BYTES) {
        if (why) *why = "not a record file or too large";
        return cache;
    }
    std::string text;
    if (!ReadWhole(path, static_cast<size_t>(info.st_size), text)) {
        if (why) *why = "unreadable";
        return cache;
    }
    std::string reason;
    if (!cache.Parse(text, root, &reason)) {
        // Parse appends entries as it goes, so a fault on a later line would otherwise leave the
        // earlier ones behind.
        cache.entries_.clear();
        if (why) *why = reason;
    }
    return cache;
}

// Writes to `why` without a null test, so the caller has to pass a string, as Load does. The
// version is tested before the checksum, so that a record of another format is reported as such
// and not as damage.
bool DigestCache::Parse(std::string_view text, const std::string& root, std::string* why) {
    std::string_view line;
    std::string_view rest = text;
    if (!NextLine(rest, line) || !line.starts_with(MAGIC)) {
        *why = "not a digest record";
        return false;
    }
    int version = 0;
    if (!ParseNumber(line.substr(MAGIC.size()), version) || version != FORMAT_VERSION) {
        *why = "format version '" + std::string(line.substr(MAGIC.size())) + "', not " + std::to_string(FORMAT_VERSION);
        return false;
    }
    // The checksum line closes the record: anything cut short or changed fails here.
    const size_t trailer = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    if (text.empty() || text.back() != '\n' || trailer == std::string_view::npos ||
        !text.substr(trailer + 1).starts_with(kCrcKey)) {
        *why = "damaged (no closing checksum: cut short?)";
        return false;
    }
    const std::string_view body = text.substr(0, trailer + 1);
    // Leaves out the key and the final newline. With 40 bytes of text and the trailer at 24, the
    // digits start at 31 and are 40 - 24 - 2 - 6 = 8 long.
    const std::string_view stored = text.substr(trailer + 1 + kCrcKey.size(), text.size() - trailer - 2 - kCrcKey.size());
    if (stored != Crc32Hex(body)) {
        *why = "damaged (checksum mismatch)";
        return false;
    }
    rest = body.substr(body.find('\n') + 1);
    if (!NextLine(rest, line) || !line.starts_with(kRootKey)) {
        *why = "damaged (no directory line)";
        return false;
    }
    // Compared byte for byte, so the same directory spelt in another way does not match.
    if (line.substr(kRootKey.size()) != root) {
        *why = "made for another directory (" + std::string(line.substr(kRootKey.size())) + ")";
        return false;
    }
    int64_t written = 0;
    size_t count = 0;
    if (!NextLine(rest, line) || !line.starts_with(kWrittenKey) || !ParseNumber(line.substr(kWrittenKey.size()), written) ||
        !NextLine(rest, line) || !line.starts_with(kEntriesKey) || !ParseNumber(line.substr(kEntriesKey.size()), count)) {
        *why = "damaged (bad header)";
        return false;
    }
    // An entry line holds at least its 16 digest digits, so a 1,600-byte body cannot have more
    // than 100 entries. This bounds the reserve below.
    if (count > body.size() / 16) {
        *why = "damaged (entry count)";
        return false;
    }
    entries_.reserve(count);
    while (NextLine(rest, line)) {
        std::string_view digest, size, mtime, ctime, inode;
        Entry entry;
        // Five tab-ended fields come off the front and the rest of the line is the name, which may
        // therefore contain tabs itself.
        if (!NextField(line, digest) || !NextField(line, size) || !NextField(line, mtime) || !NextField(line, ctime) ||
            !NextField(line, inode) || line.empty() || !IsDigest(digest) || !ParseNumber(size, entry.stamp.size) ||
            !ParseNumber(mtime, entry.stamp.mtimeNs) || !ParseNumber(ctime, entry.stamp.ctimeNs) ||
            !ParseNumber(inode, entry.stamp.inode)) {
            *why = "damaged (bad entry line " + std::to_string(entries_.size() + 1) + ")";
            return false;
        }
        entry.digest = std::string(digest);
        entry.name = std::string(line);
        entries_.push_back(std::move(entry));
    }
    if (entries_.size() != count) {
        *why = "damaged (entry count)";
        return false;
    }
    return true;
}

// The checksum covers each byte before its own line, including the newline just above it; Parse
// cuts its body at the same place.
std::string DigestCache::Serialize(const std::string& root, int64_t writtenNs, const std::vector<Entry>& entries) {
    std::string text;
    text.reserve(96 + root.size() + entries.size() * 96);
    text.append(MAGIC).append(std::to_string(FORMAT_VERSION)).push_back('\n');
    text.append(kRootKey).append(root).push_back('\n');
    text.append(kWrittenKey).append(std::to_string(writtenNs)).push_back('\n');
    text.append(kEntriesKey).append(std::to_string(entries.size())).push_back('\n');
    // Four numbers of at most 20 characters, five tabs and the terminator make 86 bytes, so the
    // line's figures are not cut short.
    char numbers[96];
    for (const Entry& entry : entries) {
        const int n = std::snprintf(numbers, sizeof(numbers), "\t%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRIu64 "\t",
                                    entry.stamp.size, entry.stamp.mtimeNs, entry.stamp.ctimeNs, entry.stamp.inode);
        text.append(entry.digest).append(numbers, static_cast<size_t>(n)).append(entry.name).push_back('\n');
    }
    const std::string crc = Crc32Hex(text);
    text.append(kCrcKey).append(crc).push_back('\n');
    return text;
}

bool DigestCache::Save(const std::string& root, int64_t writtenNs, const std::vector<Entry>& entries,
                       std::string* error) {
    // Everything is checked before the writer is called, so a refused entry leaves the file on
    // disk untouched. A line break in a name would split its entry line in two.
    for (const Entry& entry : entries) {
        if (!CanRecord(entry.name) || !IsDigest(entry.digest)) {
            if (error) *error = "an entry cannot be recorded: " + entry.name;
            return false;
        }
    }
    if (!CanRecord(root)) {
        if (error) *error = "the directory's path holds a line break";
        return false;
    }
    std::string what;
    const std::error_code ec =
        engine::AtomicFileWriter::WriteFile(root + std::string(FILE_NAME), Serialize(root, writtenNs, entries), &what);
    if (ec && error) *error = what + ": " + ec.message();
    return !ec;
}

std::ptrdiff_t DigestCache::IndexOf(const std::string& name) const {
    if (index_.empty() && !entries_.empty()) {
        index_.reserve(entries_.size());
        // emplace keeps the position already stored when a name comes again. The keys view the
        // strings in entries_, so changing that vector after this point would leave them dangling.
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
    }
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

const std::string* DigestCache::DigestIf(const std::string& name, const FileStamp& stamp) const {
    const std::ptrdiff_t i = IndexOf(name);
    // An unknown name and a changed stamp give the same null. The pointer otherwise leads into
    // entries_ and lasts no longer than that entry.
    if (i < 0 || !(entries_[static_cast<size_t>(i)].stamp == stamp)) return nullptr;
    return &entries_[static_cast<size_t>(i)].digest;
}

bool DigestCache::HoldsExactly(const std::vector<Entry>& entries) const {
    if (entries.size() != entries_.size()) return false;
    if (entries == entries_) return true;  // the usual case: same files in the same order
    // With distinct names in `entries`, equal sizes and a match for each one mean that the record
    // has nothing extra.
    for (const Entry& entry : entries) {
        const std::string* digest = DigestIf(entry.name, entry.stamp);
        if (!digest || *digest != entry.digest) return false;
    }
    return true;
}

}  // namespace ResUpdate
