#include "app/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace GameCore {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Owns a temporary file until it has been renamed into place; removes it otherwise.
class TempFile {
public:
    explicit TempFile(const std::string& target) : path_(target + ".tmp-XXXXXX") {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) ThrowErrno("create temporary file for " + target);
        ::fchmod(fd_, 0644);  // mkstemp's 0600 would make the renamed file private
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Write(const char* data, size_t size) {
        while (size > 0) {
            ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                ThrowErrno("write " + path_);
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    // Flushes to disk, closes and renames over `target`.
    void CommitTo(const std::string& target) {
        if (::fsync(fd_) != 0) ThrowErrno("flush " + path_);
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) ThrowErrno("close " + path_);
        if (::rename(path_.c_str(), target.c_str()) != 0) ThrowErrno("rename " + path_ + " to " + target);
        committed_ = true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

void WriteWhole(const std::string& path, const char* data, size_t size) {
    TempFile temp(path);
    temp.Write(data, size);
    temp.CommitTo(path);
}

void CopyThroughTemp(const std::string& in, const std::string& out) {
    int src = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    if (src < 0) ThrowErrno("open " + in);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{src};
    TempFile temp(out);
    std::vector<char> buffer(65536);
    for (;;) {
        ssize_t n = ::read(src, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("read " + in);
        }
        if (n == 0) break;
        temp.Write(buffer.data(), static_cast<size_t>(n));
    }
    temp.CommitTo(out);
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
    WriteWhole(path, text.data(), text.size());
}

void FileUtils::WriteAllBytes(const std::string& path, std::string_view bytes) { WriteAllText(path, bytes); }

void FileUtils::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    WriteAllText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void FileUtils::MoveFile(const std::string& in, const std::string& out) {
    CreateParentDirectory(out);
    // rename replaces an existing destination atomically, so there is no moment without a file.
    if (::rename(in.c_str(), out.c_str()) == 0) return;
    if (errno != EXDEV) ThrowErrno("move " + in + " to " + out);
    CopyThroughTemp(in, out);  // across file systems: copy, then drop the source
    fs::remove(in);
}

void FileUtils::CopyDir(const std::string& from, const std::string& to) {
    if (!fs::is_directory(from)) return;
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        std::string target = (fs::path(to) / entry.path().filename()).string();
        if (entry.is_directory())
            CopyDir(entry.path().string(), target);
        else if (entry.is_regular_file())
            CopyThroughTemp(entry.path().string(), target);
    }
}

void FileUtils::Delete(const std::string& path) {
    if (fs::is_regular_file(path) || fs::is_symlink(path)) fs::remove(path);
}

}  // namespace GameCore
