/*
 * Submits requests to an HttpClient and checks what the finished Transfer reports: result, status,
 * headers, body and error text. Most cases talk to cpp-httplib servers running inside the test
 * process, whose handlers echo, stall, trickle or fail on demand, while the file cases read from a
 * scratch folder. The plain HTTP cases share one server for the suite and a stop flag that ends
 * its slow handlers, but get a new client per test. The HTTPS cases share a self-signed server and
 * vary the pinned key. Outcomes are read after the wait for completion, because a transfer's body
 * is not available earlier.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/http/tests/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;
using http::Method;
using http::Request;
using http::Result;

// Long enough that just a hung transfer uses it up: the slowest route ends by itself after about 5
// s.
constexpr auto WAIT = 10s;

// Repeatable test bytes: position i holds 'a' + (i * 7) % 26, so the text starts a, h, o, v, c.
// The pattern repeats every 26 bytes, so a 1024-byte chunk that is lost, doubled or swapped shows
// up in a comparison.
std::string Payload(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so it
// shows up as a content mismatch.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Fixture for the plain HTTP cases. The server is built once and shared, while client_ is new for
// each test, so no open connection carries over from one test to the next. client_ is declared
// after scratch_ and is therefore destroyed before it.
class HttpClientTest : public ::testing::Test {
protected:
    // A folder of its own below the test's scratch folder.
    std::filesystem::path TempDir(const std::string& name) {
        auto dir = scratch_ / name;
        std::filesystem::create_directories(dir);
        return dir;
    }
    marlin::testing::ScratchFolder scratch_;

    // Routes are registered before Start(), so the list does not change while server threads look
    // requests up in it.
    static void SetUpTestSuite() {
        server_ = new testing_http::LocalHttpServer();
        auto& s = server_->server();
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            // Sends the request's X-Custom value back, which lets the client side prove that its
            // own header reached the server.
            res.set_header("X-Echo", req.get_header_value("X-Custom"));
            res.set_content("hello world", "text/plain");
        });
        // Returns the raw body followed by one "|name:filename:type:content" entry per multipart
        // field, so a test can check everything in one string. A field info=hi without file name
        // or type comes back as "|info:::hi".
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Method", req.method);
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            std::string body = req.body;
            for (const auto& [name, file] : req.files)
                body += "|" + name + ":" + file.filename + ":" + file.content_type + ":" + file.content;
            res.set_content(body, "application/octet-stream");
        };
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // At most 30 naps of 50 ms, 1.5 s in all, far beyond the 200 ms time-out tested
            // against it. Short naps let the stop flag end the handler within about 50 ms.
            for (int i = 0; i < 30 && !stopping_; ++i) std::this_thread::sleep_for(50ms);
            res.set_content("late", "text/plain");
        });
        // Honours Range requests (cpp-httplib answers 206 with Content-Range).
        s.Get("/data", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Payload(10000), "application/octet-stream");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Payload(4 << 20), "application/octet-stream");
        });
        // Sends a byte every 100 ms for up to 5 s, so only a cancel or a time-out ends it early.
        s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // offset counts the body bytes sent so far; at one byte per call, 50 calls of 100
                // ms make up the 5 s. done() closes the chunked body properly, so a client left
                // alone sees a complete response.
                if (offset >= 50 || stopping_) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(100ms);
                return sink.write("x", 1);
            });
        });
        // Answers with the client's port, which stays the same for as long as requests travel over
        // one connection.
        s.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        ASSERT_TRUE(server_->Start());
    }
    static void TearDownTestSuite() {
        // Set before the delete, whose destructor stops the server and joins its thread: a handler
        // still inside /slow or /trickle would otherwise hold up the teardown.
        stopping_ = true;
        delete server_;
        server_ = nullptr;
    }

    static std::string Url(const std::string& path) { return server_->Url(path); }

    // Submits and waits for the end. It uses EXPECT because GoogleTest's ASSERT macros cannot
    // return from a function with a result; after a time-out the caller still gets the transfer,
    // with its result at InProgress.
    std::shared_ptr<http::Transfer> Run(Request r) {
        auto t = client_.Submit(std::move(r));
        EXPECT_TRUE(t->Wait(WAIT));
        return t;
    }

    static testing_http::LocalHttpServer* server_;
    // Atomic because handlers read it on server threads while the test thread sets it.
    static std::atomic<bool> stopping_;
    http::HttpClient client_;
};
testing_http::LocalHttpServer* HttpClientTest::server_ = nullptr;
std::atomic<bool> HttpClientTest::stopping_{false};

TEST_F(HttpClientTest, MethodsBodiesAndHeaders) {
    // One request and its expected answer. An empty expectMethod or expectContentType means that
    // header is not checked.
    struct Case {
        const char* label;
        Method method;
        const char* path;
        std::string body;
        std::vector<http::FormField> form;
        std::string expectBody;
        std::string expectMethod;
        std::string expectContentType;
    };
    // The explicit length 3 keeps the NUL inside "a\0b", where a plain literal would end at "a".
    // In the form row the space becomes %20 and the inner & becomes %26, so the one bare & left is
    // the separator between the two fields.
    const Case cases[] = {
        {"get", Method::Get, "/hello", "", {}, "hello world", "", ""},
        {"head", Method::Head, "/hello", "", {}, "", "", ""},
        {"post raw", Method::Post, "/echo", std::string("a\0b", 3), {}, std::string("a\0b", 3), "POST",
         "application/x-www-form-urlencoded"},
        {"post form", Method::Post, "/echo", "", {{"name", "a b&c"}, {"x", "1"}}, "name=a%20b%26c&x=1", "POST",
         "application/x-www-form-urlencoded"},
        {"put raw", Method::Put, "/echo", "payload", {}, "payload", "PUT", "application/x-www-form-urlencoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Request r;
        r.method = c.method;
        r.url = Url(c.path);
        r.body = c.body;
        r.form = c.form;
        r.headers = {{"X-Custom", "custom-value"}};
        auto t = Run(r);
        EXPECT_EQ(t->result(), Result::Success) << t->error();
        EXPECT_EQ(t->status(), 200);
        EXPECT_EQ(t->body(), c.expectBody);
        auto head = t->head();
        if (!c.expectMethod.empty()) {
            // The server sent "X-Method"; asking in lower case checks that header lookup ignores
            // case.
            EXPECT_EQ(head.Find("x-method"), c.expectMethod);
        }
        if (!c.expectContentType.empty()) {
            EXPECT_EQ(head.Find("X-Content-Type"), c.expectContentType);
        }
        if (std::string(c.path) == "/hello") {
            EXPECT_EQ(head.Find("X-Echo"), "custom-value");
        }
        EXPECT_TRUE(t->error().empty());
    }
}

TEST_F(HttpClientTest, FormWithFileFieldIsMultipart) {
    Request r;
    r.method = Method::Post;
    r.url = Url("/echo");
    // The length 4 covers the byte 0x89 and "PNG"; the hex escape ends at P, which is no hex
    // digit. The non-ASCII byte checks that file content travels unchanged.
    r.form = {{"info", "hi"}, {"post", std::string("\x89PNG", 4), true, "shot.png", "image/png"}};
    auto t = Run(r);
    ASSERT_EQ(t->result(), Result::Success) << t->error();
    // A substring check, since the header also carries a boundary parameter.
    EXPECT_NE(t->head().Find("X-Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(t->body().find("|post:shot.png:image/png:\x89PNG"), std::string::npos);
    EXPECT_NE(t->body().find("|info::"), std::string::npos);
}

TEST_F(HttpClientTest, ErrorStatusIsProtocolErrorWithBodyKept) {
    auto dir = TempDir("error-status");
    Request r;
    r.url = Url("/missing");
    // An output file is requested to show where an error body goes: the 404 text must be in body()
    // and the file must not even be created.
    r.outputPath = (dir / "out.bin").string();
    auto t = Run(r);
    EXPECT_EQ(t->result(), Result::ProtocolError);
    EXPECT_EQ(t->status(), 404);
    EXPECT_EQ(t->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(t->body(), "nothing here");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin")) << "an error body must not land in the output file";
}

TEST_F(HttpClientTest, ConnectionRefused) {
    Request r;
    // The port was free a moment ago and has no listener, so the connection is refused at once
    // instead of running into a time-out.
    r.url = "http://127.0.0.1:" + std::to_string(testing_http::ClosedPort()) + "/x";
    auto t = Run(r);
    EXPECT_EQ(t->result(), Result::ConnectionError);
    // No response head ever arrived, hence no status.
    EXPECT_EQ(t->status(), 0);
    EXPECT_FALSE(t->error().empty());
}

TEST_F(HttpClientTest, TimeOuts) {
    Request overall;
    overall.url = Url("/slow");
    overall.timeout = 200ms;
    // /trickle delivers about 10 bytes a second, far below the limit of 1000, so the transfer must
    // end after roughly the 1 s allowed, although data keeps arriving.
    Request lowSpeed;
    lowSpeed.url = Url("/trickle");
    lowSpeed.lowSpeedLimit = 1000;
    lowSpeed.lowSpeedTime = 1s;
    for (auto* r : {&overall, &lowSpeed}) {
        SCOPED_TRACE(r->url);
        auto start = std::chrono::steady_clock::now();
        auto t = Run(*r);
        EXPECT_EQ(t->result(), Result::Timeout) << t->error();
        // Below the 5 s that /trickle runs by itself, so the time-out must be what ended it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    }
}

TEST_F(HttpClientTest, CancelAbortsARunningTransfer) {
    Request r;
    r.url = Url("/trickle");
    auto t = client_.Submit(r);
    // Polls up to 400 times 5 ms, 2 s, for the first byte, so that the cancel meets a transfer in
    // full flow and not one still waiting to start.
    for (int i = 0; i < 400 && t->bytesReceived() == 0; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_GT(t->bytesReceived(), 0u);
    t->Cancel();
    // /trickle has well over 2 s left to run here, so a completion within that time comes from the
    // cancel.
    ASSERT_TRUE(t->Wait(2s));
    EXPECT_EQ(t->result(), Result::Aborted);
    EXPECT_EQ(t->error(), "Request aborted");
    t->Cancel();  // again, after completion: no effect
    EXPECT_EQ(t->result(), Result::Aborted);
}

// Holds every chunk back a fixed time, counting what it was asked for.
class FixedPace final : public http::ReceiveLimiter {
public:
    // Returns the same delay whatever the size, so the total delay grows with the number of
    // chunks.
    std::chrono::nanoseconds Reserve(size_t bytes) override {
        counted += bytes;
        return 50ms;
    }
    // Atomic so that the test can read it whichever thread calls Reserve.
    std::atomic<size_t> counted{0};
};

TEST_F(HttpClientTest, APacedTransferIsHeldBackAloneAndDeliversEveryByteOnce) {
    auto pace = std::make_shared<FixedPace>();
    Request paced;
    paced.url = Url("/data");
    // 10000 bytes in pieces of up to 1024 need at least ten, and ten delays of 50 ms give about
    // half a second in which /hello has to finish.
    paced.bufferSize = 1024;  // about ten chunks, each held back
    paced.receiveLimiter = pace;
    auto slow = client_.Submit(paced);
    auto quick = Run(Request{.url = Url("/hello")});
    EXPECT_EQ(quick->result(), Result::Success);
    EXPECT_FALSE(slow->IsDone()) << "the unpaced transfer did not wait for the paced one";
    ASSERT_TRUE(slow->Wait(WAIT));
    EXPECT_EQ(slow->result(), Result::Success) << slow->error();
    EXPECT_EQ(slow->body(), Payload(10000)) << "held-back chunks are delivered once, in order";
    // A chunk that is held back and offered again must not be reserved a second time, or the sum
    // would exceed 10000.
    EXPECT_EQ(pace->counted.load(), 10000u) << "each byte is counted once";
}

TEST_F(HttpClientTest, CallbacksCanAbort) {
    Request byHeaders;
    byHeaders.url = Url("/hello");
    // /hello answers 200, so this returns false and aborts at the headers.
    byHeaders.onHeaders = [](const http::ResponseHead& h) { return h.status == 206; };
    Request byBody;
    byBody.url = Url("/big");
    byBody.onBody = [](std::string_view) { return false; };
    Request byProgress;
    byProgress.url = Url("/trickle");
    // Lets the first byte pass and aborts from the second on, so this abort comes after body data
    // has already arrived.
    byProgress.onProgress = [](const http::TransferProgress& p) { return p.downloaded < 2; };
    for (auto* r : {&byHeaders, &byBody, &byProgress}) {
        SCOPED_TRACE(r->url);
        auto t = Run(*r);
        EXPECT_EQ(t->result(), Result::Aborted);
        EXPECT_EQ(t->error(), "Request aborted by callback");
        // The progress case has kept a byte or so in memory by the time it stops; the other two
        // abort before any body is kept.
        if (r != &byProgress) {
            EXPECT_TRUE(t->body().empty());
        }
    }
}

TEST_F(HttpClientTest, ResumeIntoFileWithRangeCheckedByHeaderHook) {
    auto dir = TempDir("resume");
    auto path = dir / "data.tmp";
    const std::string full = Payload(10000);
    // The temporary stream closes at the end of the statement, so the first 1000 bytes are in the
    // file before the client appends to it.
    std::ofstream(path, std::ios::binary) << full.substr(0, 1000);

    http::ResponseHead seen;
    Request r;
    r.url = Url("/data");
    r.resumeFrom = 1000;
    r.outputPath = path.string();
    r.appendToFile = true;
    r.onHeaders = [&seen](const http::ResponseHead& h) {
        seen = h;  // read after Wait, which orders it after the worker's write
        // Accepts just the requested remainder. A server ignoring the range would answer 200 with
        // all 10000 bytes, and appending those would leave 11000 in the file.
        return h.status == 206 && h.Find("Content-Range") == "bytes 1000-9999/10000";
    };
    auto t = Run(r);
    ASSERT_EQ(t->result(), Result::Success) << t->error();
    EXPECT_EQ(seen.status, 206);
    EXPECT_EQ(seen.statusLine, "HTTP/1.1 206 Partial Content");
    // Lengths and byte counts cover this response alone: 10000 - 1000 = 9000, without the part
    // already on disk.
    EXPECT_EQ(seen.contentLength, 9000);
    EXPECT_EQ(t->bytesReceived(), 9000u);
    EXPECT_TRUE(t->body().empty());
    EXPECT_EQ(ReadFile(path), full);
}

TEST_F(HttpClientTest, StreamsLargeBodyToFileWithProgress) {
    auto dir = TempDir("stream");
    auto path = dir / "big.bin";
    // appendToFile is not set below, so the new body must replace this text; if it were added
    // behind it, the final comparison would fail.
    std::ofstream(path) << "stale content that must be truncated";
    std::atomic<int64_t> lastProgress{0};
    Request r;
    r.url = Url("/big");
    r.outputPath = path.string();
    r.onProgress = [&](const http::TransferProgress& p) {
        lastProgress = p.downloaded;
        return true;
    };
    auto t = Run(r);
    ASSERT_EQ(t->result(), Result::Success) << t->error();
    EXPECT_EQ(t->contentLength(), 4 << 20);
    EXPECT_EQ(ReadFile(path), Payload(4 << 20));
    EXPECT_GT(lastProgress.load(), 0);
}

TEST_F(HttpClientTest, UnwritableOutputIsWriteError) {
    Request r;
    r.url = Url("/hello");
    // TempDir creates "unwritable" but not the folder below it, so opening the output file fails.
    r.outputPath = (TempDir("unwritable") / "no-such-dir" / "f").string();
    auto t = Run(r);
    EXPECT_EQ(t->result(), Result::WriteError);
    EXPECT_NE(t->error().find("no-such-dir"), std::string::npos);
}

TEST_F(HttpClientTest, FileUrls) {
    auto dir = TempDir("file-url");
    std::ofstream(dir / "a.txt", std::ios::binary) << "packaged text";
    Request present;
    present.url = "file://" + (dir / "a.txt").string();
    auto t = Run(present);
    EXPECT_EQ(t->result(), Result::Success) << t->error();
    EXPECT_EQ(t->body(), "packaged text");

    Request missing;
    missing.url = "file://" + (dir / "missing.txt").string();
    t = Run(missing);
    // A missing file counts as a failed connection, since no server is there to answer with a
    // status.
    EXPECT_EQ(t->result(), Result::ConnectionError);
    EXPECT_NE(t->error().find("missing.txt"), std::string::npos) << t->error();
}

TEST_F(HttpClientTest, SequentialRequestsReuseTheConnection) {
    Request r;
    r.url = Url("/port");
    auto first = Run(r);
    // Starts once the first has finished, when its connection is idle, and well within the 1 s
    // after which the server drops idle connections. An equal port then proves the reuse.
    auto second = Run(r);
    ASSERT_EQ(first->result(), Result::Success);
    ASSERT_EQ(second->result(), Result::Success);
    EXPECT_EQ(first->body(), second->body());
}

TEST_F(HttpClientTest, ManyConcurrentTransfers) {
    std::vector<std::shared_ptr<http::Transfer>> all;
    for (int i = 0; i < 8; ++i) {
        Request r;
        r.url = Url(i % 2 ? "/hello" : "/data");
        all.push_back(client_.Submit(r));
    }
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(all[i]->Wait(WAIT));
        EXPECT_EQ(all[i]->result(), Result::Success) << all[i]->error();
        // Odd positions asked for /hello, 11 bytes, and even ones for /data, so a body delivered
        // to the wrong transfer is noticed.
        EXPECT_EQ(all[i]->body().size(), i % 2 ? 11u : 10000u);
    }
    // Checked right after the last Wait, so the client has to take a transfer off its count before
    // it signals completion.
    EXPECT_EQ(client_.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsUnfinishedTransfers) {
    std::shared_ptr<http::Transfer> t;
    {
        http::HttpClient local;
        Request r;
        r.url = Url("/trickle");
        t = local.Submit(r);
        // Gives the transfer time to start; the first body byte comes after 100 ms, so it is still
        // unfinished when the client goes.
        std::this_thread::sleep_for(20ms);
    }
    // No Wait here: the client's destructor must have completed the transfer before it returns,
    // since nothing could complete it later.
    ASSERT_TRUE(t->IsDone());
    EXPECT_EQ(t->result(), Result::Aborted);
}

class HttpsPinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The static pointer takes ownership; TearDownTestSuite frees it.
        keys_ = testing_http::MakeSelfSigned().release();
        server_ = new testing_http::LocalHttpServer(*keys_);
        server_->server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret", "text/plain");
        });
        server_->server().Get("/jump", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/secure");
        });
        ASSERT_TRUE(server_->Start());
    }
    static void TearDownTestSuite() {
        // The server goes first, as it was built from the key and certificate that keys_ owns.
        delete server_;
        delete keys_;
    }
    static testing_http::KeyAndCert* keys_;
    static testing_http::LocalHttpServer* server_;
    http::HttpClient client_;
};
testing_http::KeyAndCert* HttpsPinTest::keys_ = nullptr;
testing_http::LocalHttpServer* HttpsPinTest::server_ = nullptr;

TEST_F(HttpsPinTest, AcceptsOnlyTheConfiguredKey) {
    // A valid key that the server does not use, so its pin is well formed but does not match.
    auto other = testing_http::MakeSelfSigned();
    struct Case {
        const char* label;
        std::string pin;
        Result expect;
    };
    // Pins are joined with ";" and one match is enough. A matching pin also lets the self-signed
    // certificate through, which the last row shows to fail without a pin.
    const Case cases[] = {
        {"right pin", testing_http::PinOf(keys_->key), Result::Success},
        {"one of several pins", testing_http::PinOf(other->key) + ";" + testing_http::PinOf(keys_->key),
         Result::Success},
        {"wrong pin", testing_http::PinOf(other->key), Result::ConnectionError},
        {"no pin: self-signed fails the normal check", "", Result::ConnectionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Request r;
        r.url = server_->Url("/secure", "https");
        r.pinnedPublicKey = c.pin;
        auto t = client_.Submit(r);
        ASSERT_TRUE(t->Wait(WAIT));
        EXPECT_EQ(t->result(), c.expect) << t->error();
        // A refused server must not leave any of its answer in body().
        EXPECT_EQ(t->body(), c.expect == Result::Success ? "secret" : "");
    }
}

TEST_F(HttpsPinTest, PinnedRequestsDoNotFollowRedirects) {
    Request r;
    r.url = server_->Url("/jump", "https");
    // The redirect leads to the same host and key, so following it would work and give 200 with
    // "secret". A final 302 therefore shows it was not followed, and as a status below 400 it
    // counts as Success.
    r.pinnedPublicKey = testing_http::PinOf(keys_->key);
    auto t = client_.Submit(r);
    ASSERT_TRUE(t->Wait(WAIT));
    EXPECT_EQ(t->result(), Result::Success) << t->error();
    EXPECT_EQ(t->status(), 302);
    EXPECT_NE(t->body(), "secret");
}

}  // namespace

namespace {

// Many transfers submitted at once share a capped set of reused connections: the server sees
// at most the per-host cap of distinct client ports, and every transfer still succeeds.
TEST(HttpClientConnectionCaps, BurstOfTransfersReusesAFewConnections) {
    testing_http::LocalHttpServer server;
    std::mutex portsMutex;
    std::set<int> clientPorts;  // guarded by portsMutex
    // cpp-httplib closes a connection after this many requests; a number far above 300 keeps the
    // server from forcing new connections, which would add ports to the set.
    server.server().set_keep_alive_max_count(100000);
    // A kept-alive connection occupies a server thread. With 64 threads the server can serve more
    // connections than the 8 allowed below, so a client without a cap would show.
    server.server().new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.server().Get("/small", [&](const httplib::Request& req, httplib::Response& res) {
        {
            // Handlers run on several pool threads at once.
            std::lock_guard lock(portsMutex);
            clientPorts.insert(req.remote_port);
        }
        res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    http::HttpClient client;
    std::vector<std::shared_ptr<http::Transfer>> transfers;
    for (int i = 0; i < 300; ++i) {
        Request r;
        r.url = server.Url("/small");
        transfers.push_back(client.Submit(std::move(r)));
    }
    for (auto& t : transfers) {
        ASSERT_TRUE(t->Wait(30s));
        ASSERT_EQ(t->result(), Result::Success) << t->error();
        ASSERT_EQ(t->body(), "ok");
    }
    std::lock_guard lock(portsMutex);
    EXPECT_GE(clientPorts.size(), 1u);
    EXPECT_LE(clientPorts.size(), 8u) << "connections were not capped and reused";
}

}  // namespace
