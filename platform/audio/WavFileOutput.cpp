/*
 * Records blocks into a temporary WAV and renames it over the target in Finish. Holding file_
 * means the recording is still open: Finish releases it on success and on failure, after which
 * Write does nothing, and a destructor that still finds it discards the temporary. A failed write
 * is remembered in writeFailed_ and reported by Finish.
 */
#include "platform/audio/WavFileOutput.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/engine/Debug.h"

namespace engine {

struct WavFileOutput::File {
    SNDFILE* handle = nullptr;
    // Closes a handle that Finish did not; Finish nulls it after its own sf_close to avoid a
    // second one.
    ~File() {
        if (handle) sf_close(handle);
    }
};

namespace {

// Makes the rename durable: the directory entry reaches the disk too.
void SyncDirectoryOf(const std::string& path) {
    auto dir = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, which stands for the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

WavFileOutput::WavFileOutput(std::string path, std::string temporary, std::unique_ptr<File> file)
    : path_(std::move(path)), temporary_(std::move(temporary)), file_(std::move(file)) {}

std::unique_ptr<WavFileOutput> WavFileOutput::Create(const std::string& path, int rate, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no WAV file name given";
        return nullptr;
    }
    // Sits in the target's directory so the rename stays on one file system, and carries the
    // process id so two processes do not write to the same temporary.
    const std::string temporary = path + ".part-" + std::to_string(::getpid());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    auto file = std::make_unique<File>();
    file->handle = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file->handle) {
        // With no handle to ask, libsndfile reports the last failed open through a null one.
        if (error) *error = "cannot create WAV file " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    return std::unique_ptr<WavFileOutput>(new WavFileOutput(path, temporary, std::move(file)));
}

WavFileOutput::~WavFileOutput() {
    if (!file_) return;
    // Never finished: the temporary goes, the target stays as it was.
    file_.reset();
    std::remove(temporary_.c_str());
}

void WavFileOutput::Write(const float* interleaved, int64_t frames) {
    // After one failed write the rest are skipped, so the error is logged once.
    if (!file_ || frames <= 0 || writeFailed_) return;
    const sf_count_t written = sf_writef_float(file_->handle, interleaved, frames);
    if (written != frames) {
        writeFailed_ = true;
        Debug::LogError("WAV output " + path_ + ": write failed: " + sf_strerror(file_->handle));
        return;
    }
    framesWritten_ += frames;
}

bool WavFileOutput::Finish(std::string* error) {
    if (!file_) return true;
    // The samples are flushed to disk before the rename, so the target name does not come to point
    // at unwritten data.
    sf_write_sync(file_->handle);
    const int closed = sf_close(file_->handle);
    file_->handle = nullptr;
    file_.reset();
    if (writeFailed_ || closed != 0) {
        std::remove(temporary_.c_str());
        if (error) *error = "WAV output " + path_ + ": writing failed; the file was not replaced";
        return false;
    }
    // The rename replaces an existing target in one step; on failure that file is left as it was.
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        std::remove(temporary_.c_str());
        if (error) *error = "WAV output " + path_ + ": cannot move the finished file into place";
        return false;
    }
    SyncDirectoryOf(path_);
    return true;
}

}  // namespace engine
