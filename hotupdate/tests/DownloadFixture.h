#pragma once
// Test helper for the downloader and download manager: a scratch folder with a served root and
// a data directory, a real resource server on 127.0.0.1, short time-outs and back-off, and a
// capture of the log lines.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/BaseLogger.h"
#include "app/XXHash64.h"
#include "hotupdate/ThreadDownloader.h"
#include "platform/engine/Debug.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/serve/ResourceServer.h"

namespace download_testing {

namespace fs = std::filesystem;

// Deterministic bytes, different per seed.
inline std::string Content(size_t size, unsigned seed = 1) {
    std::string s(size, '\0');
    uint32_t x = 2463534242u ^ seed;
    for (auto& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return s;
}

inline std::string ReadFile(const fs::path& path) { return marlin::testing::TestFiles::Read(path); }
inline void WriteFile(const fs::path& path, const std::string& bytes) { marlin::testing::TestFiles::Write(path, bytes); }

inline std::string FileDigest(const fs::path& path) {
    return XXHash64::ToHex(XXHash64::ComputeFile(path.string(), ResUpdate::ThreadDownloader::DEFAULT_BUFFER_SIZE));
}

// Polls a condition in 1 ms steps; false when it did not come true within `limit`.
inline bool Eventually(const std::function<bool()>& pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

class LogLines {
public:
    LogLines() {
        id_ = engine::Debug::AddSink([this](engine::LogType, const std::string& message) {
            std::lock_guard lock(mutex_);
            lines_.push_back(message);
        });
    }
    ~LogLines() { engine::Debug::RemoveSink(id_); }
    std::vector<std::string> Matching(const std::string& fragment) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }

private:
    std::mutex mutex_;  // guards: lines_
    std::vector<std::string> lines_;
    int id_ = 0;
};

// One server for the whole test program (stopping one waits out its keep-alive connections);
// each test serves from its own folder under the root and sees only its own requests.
class DownloadFixture : public ::testing::Test {
protected:
    static marlin_serve::ResourceServer& SharedServer() {
        static marlin_serve::ResourceServer* server = [] {
            const fs::path root = fs::path(MARLIN_BINARY_DIR) / "test-tmp" / ("served-" + std::to_string(::getpid()));
            fs::remove_all(root);
            fs::create_directories(root);
            auto* s = new marlin_serve::ResourceServer(root.string());  // lives until exit
            if (!s->Start()) ADD_FAILURE() << "cannot start the resource server";
            return s;
        }();
        return *server;
    }
    static fs::path ServedRoot() {
        return fs::path(MARLIN_BINARY_DIR) / "test-tmp" / ("served-" + std::to_string(::getpid()));
    }

    void SetUp() override {
        server = &SharedServer();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        static int run = 0;  // a fresh folder per run, so repeated runs count their own requests
        sub = std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(++run);
        for (char& c : sub)
            if (c == '/') c = '_';
        dir = scratch.path();
        fs::create_directories(dir / "data");
        fs::remove_all(ServedRoot() / sub);
        fs::create_directories(ServedRoot() / sub);
        ResUpdate::ThreadDownloader::SetWaitTime(std::chrono::milliseconds(400));
        ResUpdate::ThreadDownloader::SetRetryDelayScale(0.01);
        GameCore::BaseLogger::isDebug = true;
        server->SetFaults({});
        const std::string prefix = "/" + sub + "/";
        server->SetLineSink([this, prefix](const std::string& line) {
            if (line.find(prefix) == std::string::npos) return;
            std::lock_guard lock(requestsMutex);
            requests.push_back(line);
        });
    }
    void TearDown() override {
        server->SetLineSink(nullptr);
        server->SetFaults({});
        ResUpdate::ThreadDownloader::SetWaitTime(std::chrono::milliseconds(ResUpdate::ThreadDownloader::MAX_WAIT_TIME));
        ResUpdate::ThreadDownloader::SetRetryDelayScale(1.0);
        GameCore::BaseLogger::isDebug = false;
        std::error_code ec;
        fs::remove_all(ServedRoot() / sub, ec);
    }

    // Publishes a file under this test's served folder and returns its bytes.
    std::string Serve(const std::string& name, size_t size, unsigned seed = 1) {
        std::string bytes = Content(size, seed);
        WriteFile(ServedFile(name), bytes);
        return bytes;
    }
    fs::path ServedFile(const std::string& name) const { return ServedRoot() / sub / name; }
    // The base URL of this test's files, ending in "/".
    std::string Url() const { return server->BaseUrl() + sub + "/"; }
    // The URL path of one of this test's files, as the server counts it.
    std::string PathOf(const std::string& name) const { return "/" + sub + "/" + name; }
    int RequestCount(const std::string& name) const { return server->RequestCount(PathOf(name)); }
    // Faults whose paths are given relative to this test's folder.
    void SetFaults(marlin_serve::ServeFaults faults) {
        if (!faults.path.empty()) faults.path = PathOf(faults.path);
        for (auto& rule : faults.statuses) rule.path = PathOf(rule.path);
        server->SetFaults(std::move(faults));
    }
    std::string DataPath(const std::string& name) const { return (dir / "data" / name).string(); }
    // A downloader as the pool hands it out (its buffer allocated).
    static std::shared_ptr<ResUpdate::ThreadDownloader> NewDownloader() {
        auto d = std::make_shared<ResUpdate::ThreadDownloader>();
        d->Init();
        return d;
    }
    // Every request for the file is answered 404.
    void AlwaysNotFound(const std::string& name) {
        marlin_serve::ServeFaults faults;
        faults.statuses.push_back({name, 404, -1});
        SetFaults(faults);
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(requestsMutex);
        return requests;
    }

    marlin::testing::ScratchFolder scratch;
    std::string sub;
    fs::path dir;
    marlin_serve::ResourceServer* server = nullptr;
    std::mutex requestsMutex;  // guards: requests
    std::vector<std::string> requests;
};

}  // namespace download_testing
