/*
 * Wraps file system work so that callers mostly test a result instead of catching exceptions.
 * Queries and stream opening use standard library calls, while saving, moving and copying go
 * through GameCore::FileUtils, whose exceptions become a warning or false. The copy coroutine
 * differs: a failed direct copy or write leaves it as an exception. Nothing is kept between calls,
 * so no call order is needed.
 */
#include "app/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/BaseLogger.h"
#include "app/FileUtils.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace fs = std::filesystem;

namespace ResUpdate {

namespace {

// Relaxed order suffices, as the flag only gates this output. Callers build the arguments even
// when it is off.
void DebugWarning(std::string_view format, const engine::ValueArray& args) {
    if (GameCore::BaseLogger::isDebug.load(std::memory_order_relaxed))
        GameCore::BaseLogger::LogWarningFormat(format, args);
}

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace

std::unique_ptr<std::fstream> FileUtil::ForceOpenFileStream(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        DebugWarning("Failed to force open file stream: {0}, error {1}!", {path, ec.message()});
        return nullptr;
    }
    errno = 0;
    { std::ofstream create(path, std::ios::binary | std::ios::app); }  // creates without truncating
    // Opening with in and out neither truncates nor creates, which is why the append stream above
    // had to create the file first.
    auto stream = std::make_unique<std::fstream>(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!stream->is_open()) {
        DebugWarning("Failed to force open file stream: {0}, error {1}!", {path, LastErrorText()});
        return nullptr;
    }
    return stream;
}

std::unique_ptr<std::ifstream> FileUtil::OpenFileStream(const std::string& path) {
    errno = 0;
    std::error_code ec;
    // POSIX lets a directory be opened for reading, so it is turned into an error here; the next
    // line skips the open for any nonzero errno.
    if (fs::is_directory(path, ec)) errno = EISDIR;
    auto stream = errno ? nullptr : std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!stream || !stream->is_open()) {
        DebugWarning("Failed to open file stream: {0}, error {1}", {path, LastErrorText()});
        return nullptr;
    }
    return stream;
}

std::string FileUtil::LoadTextFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        DebugWarning("Load text file is not exist: {0}", {path});
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open starts at end of input, so the result is empty.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void FileUtil::SaveTextFile(const std::string& path, std::string_view content) {
    try {
        GameCore::FileUtils::WriteAllText(path, content);
    } catch (const std::exception& e) {
        DebugWarning("Failed to force open file stream: {0}, error {1}!", {path, e.what()});
    }
}

void FileUtil::CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
}

// For "a.tar.gz" this gives ".gz"; a dot in a directory part counts too, so pass a bare name.
std::string FileUtil::GetFileSuffix(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string FileUtil::GetFilePathWithoutSuffix(std::string_view name) {
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool FileUtil::MoveFile(const std::string& source, const std::string& destination) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return false;
    try {
        GameCore::FileUtils::MoveFile(source, destination);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileUtil::DeleteFile(const std::string& path) {
    std::error_code ec;
    // is_regular_file follows links, so the second test is what lets a dangling link be deleted.
    if (!fs::is_regular_file(path, ec) && !fs::is_symlink(path, ec)) return false;
    if (!fs::remove(path, ec) || ec) {
        DebugWarning("Failed to deleteFile file {0}: {1}", {path, ec.message()});
        return false;
    }
    return true;
}

// Both paths are taken by value because the coroutine frame must own them across the wait.
engine::Routine FileUtil::CopyFile(std::string source, std::string destination) {
    if (source.find("jar:") != std::string::npos) {
        auto request = engine::WebRequest::Get(source);
        if (auto operation = request->SendWebRequest()) co_await operation;
        if (request->result() != engine::WebRequest::Result::Success) {
            GameCore::BaseLogger::LogError("CopyFile Error: " + request->error());
        } else {
            GameCore::FileUtils::WriteAllBytes(destination, std::string_view(request->downloadHandler().data()));
        }
        request->Dispose();
        co_return;
    }
    std::error_code ec;
    // FileUtils::CopyFile would replace the destination, so the refusal has to happen before it.
    if (fs::exists(destination, ec))
        throw std::system_error(std::make_error_code(std::errc::file_exists), "CopyFile " + destination);
    GameCore::FileUtils::CopyFile(source, destination);
}

int64_t FileUtil::GetFileBytesSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // On error file_size returns the largest unsigned value, so the error code decides, not the
    // number.
    return ec ? 0 : static_cast<int64_t>(size);
}

std::vector<std::string> FileUtil::GetAllFiles(const std::string& root) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return files;
    // A walking error ends the loop and keeps the files found so far; links to directories are not
    // entered.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    return files;
}

}  // namespace ResUpdate
