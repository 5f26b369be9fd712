/*
 * Writes, copies and moves files, throwing on failure. Text and byte writes meet in WriteAllText,
 * which makes the parent directory and hands the bytes to AtomicFileWriter; copies stream through
 * the same writer in CopyThroughTemp, which expects the target's directory to exist. MoveFile
 * falls back to that copy when a rename cannot cross file systems. No state is shared between
 * calls.
 */
#include "app/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/AtomicFileWriter.h"

namespace fs = std::filesystem;

namespace GameCore {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The writer records a failure instead of throwing, so CopyThroughTemp calls this after each step.
void ThrowIfFailed(const engine::AtomicFileWriter& writer) {
    if (writer.failed()) throw std::system_error(writer.error(), writer.what());
}

void WriteWhole(const std::string& path, std::string_view bytes) {
    std::string what;
    if (auto ec = engine::AtomicFileWriter::WriteFile(path, bytes, &what)) throw std::system_error(ec, what);
}

void CopyThroughTemp(const std::string& in, const std::string& out) {
    int src = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    if (src < 0) ThrowErrno("open " + in);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{src};
    engine::AtomicFileWriter temp(out);
    ThrowIfFailed(temp);
    // A 100000-byte file normally reads as 65536, then 34464 bytes, then the 0 that ends the loop.
    std::vector<char> buffer(65536);
    for (;;) {
        ssize_t n = ::read(src, buffer.data(), buffer.size());
        if (n < 0) {
            // A signal arrived before any byte was read, so trying again loses nothing.
            if (errno == EINTR) continue;
            ThrowErrno("read " + in);
        }
        if (n == 0) break;
        temp.Append(std::string_view(buffer.data(), static_cast<size_t>(n)));
        ThrowIfFailed(temp);
    }
    temp.Commit();
    ThrowIfFailed(temp);
}

}  // namespace

void FileUtils::CreateParentDirectory(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
}

void FileUtils::CopyFile(const std::string& in, const std::string& out) {
    CreateParentDirectory(out);
    CopyThroughTemp(in, out);
}

void FileUtils::CreateDirectory(const std::string& path) { fs::create_directories(path); }

void FileUtils::WriteAllText(const std::string& path, std::string_view text) {
    CreateParentDirectory(path);
    WriteWhole(path, text);
}

void FileUtils::WriteAllBytes(const std::string& path, std::string_view bytes) { WriteAllText(path, bytes); }

void FileUtils::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    WriteAllText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void FileUtils::MoveFile(const std::string& in, const std::string& out) {
    CreateParentDirectory(out);
    // rename replaces an existing destination atomically, so there is no moment without a file.
    if (::rename(in.c_str(), out.c_str()) == 0) return;
    // EXDEV means the two paths lie on different file systems; only that case is solved by
    // copying.
    if (errno != EXDEV) ThrowErrno("move " + in + " to " + out);
    CopyThroughTemp(in, out);  // across file systems: copy, then drop the source
    // Reached only after the commit succeeded, so a failed copy leaves the source in place.
    fs::remove(in);
}

// The two trees must not overlap: the destination is deleted before the source is listed.
void FileUtils::CopyDir(const std::string& from, const std::string& to) {
    if (!fs::is_directory(from)) return;
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        std::string target = (fs::path(to) / entry.path().filename()).string();
        // These tests follow symbolic links, so a link is copied as what it points to; sockets and
        // the like are skipped.
        if (entry.is_directory())
            CopyDir(entry.path().string(), target);
        else if (entry.is_regular_file())
            CopyThroughTemp(entry.path().string(), target);
    }
}

void FileUtils::Delete(const std::string& path) {
    if (fs::is_regular_file(path) || fs::is_symlink(path)) fs::remove(path);
}

int FileUtils::RemoveStaleTemporariesBelow(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    // The walk below yields only what is inside the root, so the root gets its own call.
    int removed = engine::AtomicFileWriter::RemoveStaleTemporaries(root);
    // Symbolic links are not followed: only the tree this program writes is cleaned.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // A separate code keeps one unreadable entry from ending the walk, which stops on ec.
        std::error_code entryEc;
        if (it->is_directory(entryEc) && !it->is_symlink(entryEc))
            removed += engine::AtomicFileWriter::RemoveStaleTemporaries(it->path());
    }
    return removed;
}

}  // namespace GameCore
