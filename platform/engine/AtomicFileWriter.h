#pragma once
// The one way files are written in place: the bytes go to a temporary file in the target's own
// directory ("<name>.tmp-XXXXXX", opened close-on-exec), which is flushed to disk, given the
// ordinary file mode (rw-r--r--) and renamed over the target; then the directory itself is
// synced so the rename survives a power cut. A reader sees the old file or the new one, never a
// half-written one; a failed write leaves the old file and no temporary behind.
// An instance writes one file and belongs to one thread; the static helpers are thread-safe for
// different targets.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class AtomicFileWriter {
public:
    static constexpr unsigned FILE_MODE = 0644;
    // Between the target's name and the six random characters of a temporary file.
    static constexpr std::string_view TEMP_MARKER = ".tmp-";

    // Creates the temporary file beside `target` (its directory must exist). On failure
    // failed() is true and error()/what() say why; Append and Commit then do nothing.
    explicit AtomicFileWriter(std::filesystem::path target);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Adds bytes to the temporary file; false (and failed()) on a write error.
    bool Append(std::string_view bytes);
    // Flushes, closes and renames the temporary file over the target, then syncs the
    // directory. False when any step before the rename failed (the target is untouched). A
    // directory that cannot be synced after the rename is logged, not failed: the file is there.
    bool Commit();

    bool failed() const { return static_cast<bool>(error_); }
    const std::error_code& error() const { return error_; }
    // The step that failed and its file, e.g. "write /data/a.txt.tmp-Ab12Cd"; empty when none.
    const std::string& what() const { return what_; }

    // Writes `bytes` as the whole of `path`. Returns the error (empty on success); `what`, when
    // given, receives the failed step.
    static std::error_code WriteFile(const std::filesystem::path& path, std::string_view bytes,
                                     std::string* what = nullptr);

    // Removes the temporaries that writes cut short (a crash, a kill) left in `directory`, and
    // returns how many. Only for start-up or while nothing writes into that directory: a write
    // in progress there would lose its temporary file.
    static int RemoveStaleTemporaries(const std::filesystem::path& directory);
    // The same for the temporaries of one target file only.
    static int RemoveStaleTemporariesOf(const std::filesystem::path& target);
    // True for names of the form "<name>.tmp-XXXXXX" this writer gives its temporary files.
    static bool IsTemporaryName(std::string_view fileName);

private:
    void Fail(const std::string& step);
    void CloseQuietly();

    std::filesystem::path target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
    std::error_code error_;
    std::string what_;
};

}  // namespace engine
