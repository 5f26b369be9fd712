/*
 * Bytes go through a POSIX descriptor to a mkostemp file beside the target: the constructor
 * creates it, Append fills it, and Commit runs fsync, close and rename in that order. The first
 * failure is kept in error_ and turns later Append and Commit calls into no-ops, so a caller can
 * check once at the end. The clean-up helpers recognise leftovers by name alone.
 */
#include "platform/engine/AtomicFileWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <utility>

#include "platform/engine/Debug.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr size_t RANDOM_CHARS = 6;  // what mkostemp puts in place of "XXXXXX"

// A bare name such as "a.txt" has an empty parent path, which cannot be opened as a directory, so
// it becomes ".".
fs::path DirectoryOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// The rename is only durable once the directory entry is on disk.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        Debug::LogWarning("AtomicFileWriter: could not sync directory " + dir.string() + ": " +
                          std::generic_category().message(errno));
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {
    temp_ = target_.string() + std::string(TEMP_MARKER) + "XXXXXX";
    // mkostemp overwrites the six X characters in place, so temp_ holds the real file name from
    // here on.
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        Fail("create a temporary file beside " + target_.string());
        // No file was created, so the destructor must have nothing to unlink.
        temp_.clear();
        return;
    }
    // mkostemp makes the file private (0600); the renamed file should read like any other.
    if (::fchmod(fd_, FILE_MODE) != 0) Fail("set the mode of " + temp_);
}

AtomicFileWriter::~AtomicFileWriter() {
    CloseQuietly();
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFileWriter::Append(std::string_view bytes) {
    if (failed() || fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        // A signal that arrives before any byte is written only causes a retry. A short write goes
        // round again with the rest: 4 of 10 bytes written leaves 6.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return does not set errno, so Fail is given a definite code.
            if (n == 0) errno = EIO;
            Fail("write " + temp_);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (failed() || fd_ < 0) return false;
    // The contents must be on disk before the rename, or a power cut could leave the target's name
    // on a file with missing data.
    if (::fsync(fd_) != 0) {
        Fail("flush " + temp_);
        return false;
    }
    // fd_ is given up before close, so a failed close is not repeated by the destructor on a
    // number that may by then belong to another file.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        Fail("close " + temp_);
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail("rename " + temp_ + " to " + target_.string());
        return false;
    }
    committed_ = true;
    SyncDirectory(DirectoryOf(target_));
    return true;
}

std::error_code AtomicFileWriter::WriteFile(const fs::path& path, std::string_view bytes, std::string* what) {
    AtomicFileWriter writer(path);
    // Empty bytes pass Append too and commit an empty file.
    if (writer.Append(bytes)) writer.Commit();
    if (what) *what = writer.what();
    return writer.error();
}

bool AtomicFileWriter::IsTemporaryName(std::string_view fileName) {
    // The last marker decides, so "a.tmp-b.txt.tmp-Ab12Cd" is judged by "Ab12Cd". A marker at
    // index 0 has no target name before it and is refused.
    const size_t marker = fileName.rfind(TEMP_MARKER);
    if (marker == std::string_view::npos || marker == 0) return false;
    const std::string_view random = fileName.substr(marker + TEMP_MARKER.size());
    if (random.size() != RANDOM_CHARS) return false;
    for (char c : random)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int AtomicFileWriter::RemoveStaleTemporaries(const fs::path& directory) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors on a single file go to fileEc, so they skip that file without ending the scan
        // that ec controls.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || !IsTemporaryName(it->path().filename().string())) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

int AtomicFileWriter::RemoveStaleTemporariesOf(const fs::path& target) {
    int removed = 0;
    const std::string prefix = target.filename().string() + std::string(TEMP_MARKER);
    std::error_code ec;
    for (fs::directory_iterator it(DirectoryOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        // The prefix alone would also match "a.txt.tmp-notes.txt", so the full pattern is required
        // as well.
        if (!name.starts_with(prefix) || !IsTemporaryName(name) || !it->is_regular_file(fileEc)) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

// Reads errno, so it must be called right after the call that failed, before anything else can
// change it.
void AtomicFileWriter::Fail(const std::string& step) {
    if (!error_) {
        error_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        what_ = step;
    }
}

void AtomicFileWriter::CloseQuietly() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace engine
