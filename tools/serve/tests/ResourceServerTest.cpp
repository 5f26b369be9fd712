/*
 * Runs a real server on a free port against a scratch folder and checks its answers through the
 * project's HTTP client. The fixture builds a fresh server, client and file for each test, so
 * request counts start at zero. Tests change behaviour through SetFaults between requests, and
 * each call replaces the previous faults as a whole.
 */
#include "tools/serve/ResourceServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/http/HttpClient.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class ResourceServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch / "root";
        // A repeating alphabet makes a shifted range visible: byte 100 is 'w' and byte 990 is 'c'.
        for (int i = 0; i < 1000; ++i) body += static_cast<char>('a' + i % 26);
        marlin::testing::TestFiles::Write(root / "v1" / "a.bin", body);
        // Lies beside the root, so its text in an answer would show that a path got out.
        marlin::testing::TestFiles::Write(scratch / "secret.txt", "outside");
        server = std::make_unique<marlin_serve::ResourceServer>(root.string());
        // When this fails the test body is skipped but TearDown still runs; Stop copes with a
        // server that has no thread.
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        client.reset();  // closes its kept-alive connections, so the server stops at once
        server->Stop();
    }
    // Paths are given without a leading slash because BaseUrl ends in one; the server sees and
    // counts "/v1/a.bin".
    std::shared_ptr<http::Transfer> Get(const std::string& path, const std::string& range = "") {
        http::Request r;
        r.url = server->BaseUrl() + path;
        if (!range.empty()) r.headers.emplace_back("Range", range);
        auto t = client->Submit(std::move(r));
        EXPECT_TRUE(t->Wait(std::chrono::seconds(20)));
        return t;
    }

    marlin::testing::ScratchFolder scratch;
    fs::path root;
    std::string body;
    std::unique_ptr<marlin_serve::ResourceServer> server;
    std::unique_ptr<http::HttpClient> client = std::make_unique<http::HttpClient>();
};

// The table covers an end beyond the file (5000 is cut to 999), a suffix, and a start equal to the
// size, the first position that no longer exists.
TEST_F(ResourceServerTest, RangesAnswer206Or416) {
    struct Case {
        const char* range;
        long status;
        const char* contentRange;
        size_t first, length;
    } cases[] = {
        {"", 200, "", 0, 1000},
        {"bytes=0-", 206, "bytes 0-999/1000", 0, 1000},
        {"bytes=100-", 206, "bytes 100-999/1000", 100, 900},
        {"bytes=100-199", 206, "bytes 100-199/1000", 100, 100},
        {"bytes=900-5000", 206, "bytes 900-999/1000", 900, 100},
        {"bytes=-10", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=1000-", 416, "bytes */1000", 0, 0},
    };
    for (const auto& c : cases) {
        auto t = Get("v1/a.bin", c.range);
        EXPECT_EQ(t->status(), c.status) << c.range;
        EXPECT_EQ(t->head().Find("Content-Range"), c.contentRange) << c.range;
        if (c.status < 400) {
            EXPECT_EQ(t->body(), body.substr(c.first, c.length)) << c.range;
        }
    }
    // The 416 is included, as requests are counted before their range is examined.
    EXPECT_EQ(server->RequestCount("/v1/a.bin"), static_cast<int>(std::size(cases)));
}

TEST_F(ResourceServerTest, PathsOutsideTheRootAreNotFound) {
    // The last two stay inside the root: one file does not exist, and "v1" is a folder, which is
    // not served.
    for (const char* path : {"../secret.txt", "v1/../../secret.txt", "%2e%2e/secret.txt", "v1/missing.bin", "v1"}) {
        auto t = Get(path);
        EXPECT_EQ(t->status(), 404) << path;
        EXPECT_EQ(t->body().find("outside"), std::string::npos) << path;
    }
}

TEST_F(ResourceServerTest, FaultsApplyToTheChosenPathAndNumberOfRequests) {
    marlin_serve::ServeFaults faults;
    faults.statuses.push_back({"/v1/a.bin", 500, 1});
    faults.ignoreRanges = true;
    faults.path = "/v1/a.bin";
    faults.times = 2;  // the first request (answered 500) counts too
    // Request 1 spends the status rule and the first fault use, request 2 spends the second use
    // and ignores the range, and request 3 finds both spent and gets a normal 206.
    server->SetFaults(faults);
    EXPECT_EQ(Get("v1/a.bin", "bytes=10-")->status(), 500);
    auto ignored = Get("v1/a.bin", "bytes=10-");
    EXPECT_EQ(ignored->status(), 200);
    EXPECT_EQ(ignored->body(), body);
    EXPECT_EQ(Get("v1/a.bin", "bytes=10-")->status(), 206);
}

TEST_F(ResourceServerTest, BodyFaults) {
    marlin_serve::ServeFaults corrupt;
    corrupt.corruptBody = true;
    server->SetFaults(corrupt);
    auto t = Get("v1/a.bin");
    ASSERT_EQ(t->body().size(), body.size());
    std::string expected = body;
    // 1000 / 2 is 500, the one byte expected to differ.
    expected[500] = static_cast<char>(expected[500] ^ 0xFF);
    EXPECT_EQ(t->body(), expected);

    marlin_serve::ServeFaults drop;
    drop.dropAfterBytes = 300;
    server->SetFaults(drop);
    t = Get("v1/a.bin");
    // 1000 bytes were announced and the connection closes after 300, so the client must report an
    // error, not a short success.
    EXPECT_EQ(t->result(), http::Result::ConnectionError);
    EXPECT_EQ(t->bytesReceived(), 300u);

    marlin_serve::ServeFaults longer;
    longer.contentLengthDelta = 10;
    server->SetFaults(longer);
    t = Get("v1/a.bin");
    EXPECT_EQ(t->contentLength(), 1010);
    EXPECT_EQ(t->bytesReceived(), 1000u);
    // The client is still owed 10 bytes when the connection closes.
    EXPECT_NE(t->result(), http::Result::Success);

    marlin_serve::ServeFaults shorter;
    shorter.contentLengthDelta = -10;
    server->SetFaults(shorter);
    t = Get("v1/a.bin");
    EXPECT_EQ(t->contentLength(), 990);
    // All 1000 bytes are sent under an announced 990, and the client must keep only the first 990.
    EXPECT_EQ(t->body(), body.substr(0, 990));
}

}  // namespace
