/*
 * Exercises WebRequest against a local HTTP server and against files reached through file and jar
 * URLs. A typical test creates a request, sends it and pumps AsyncOperation::AdvanceAll through
 * RunFrames until the operation is done, then reads the result, error and body from the request.
 * The fixture's tests share one server, and the fixture clears pending operations and the jar root
 * after each of them, as both are static state. The pinning test stands outside the fixture and
 * starts an HTTPS server of its own.
 */
#include "platform/engine/WebRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/WebRequestAsyncOperation.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;
using engine::AsyncOperation;
using engine::WebRequest;
using Result = engine::WebRequest::Result;
namespace fs = std::filesystem;

// Drives frames until the operation is done or ten seconds pass.
void RunFrames(const std::shared_ptr<AsyncOperation>& op) {
    // The deadline keeps a stuck request from hanging the run. Reaching it is not reported, so
    // callers must check for themselves that the request finished.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!op->isDone() && std::chrono::steady_clock::now() < deadline) {
        AsyncOperation::AdvanceAll();
        std::this_thread::sleep_for(1ms);
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new testing_http::LocalHttpServer();
        auto& s = server_->server();
        s.Get("/text", [](const httplib::Request& req, httplib::Response& res) {
            // Sends the received X-Token back as X-Seen, so a test can read from the response
            // which value reached the server.
            res.set_header("X-Seen", req.get_header_value("X-Token"));
            // The first three bytes are the UTF-8 byte order mark. They separate text(), which
            // drops the mark, from data(), which keeps it.
            res.set_content("\xEF\xBB\xBFhello", "text/plain");
        });
        // Answers with method|content type|body|decoded fields, so one string comparison covers
        // everything the request sent.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            std::string fields;
            for (const auto& [k, v] : req.params) fields += k + "=" + v + ";";
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body + "|" + fields,
                            "text/plain");
        };
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Runs for up to 60 * 50 ms = 3 s, long enough to be still busy when a test times out
            // or aborts. Checking the flag on each round lets the handler leave early at teardown.
            for (int i = 0; i < 60 && !stopping_; ++i) std::this_thread::sleep_for(50ms);
            res.set_content("late", "text/plain");
        });
        ASSERT_TRUE(server_->Start());
    }
    static void TearDownTestSuite() {
        // Set before the server is deleted, so that a /slow handler still sleeping leaves its loop
        // within about 50 ms and does not run on while the server goes away.
        stopping_ = true;
        delete server_;
    }
    void TearDown() override {
        AsyncOperation::ClearAll();
        WebRequest::SetJarRoot("");
    }
    static std::string Url(const std::string& path) { return server_->Url(path); }

    static testing_http::LocalHttpServer* server_;
    static std::atomic<bool> stopping_;
};
testing_http::LocalHttpServer* WebRequestTest::server_ = nullptr;
std::atomic<bool> WebRequestTest::stopping_{false};

TEST_F(WebRequestTest, MethodsSucceedAndCompleteOverFrames) {
    struct Case {
        const char* label;
        std::shared_ptr<WebRequest> request;
        std::string expectText;
    };
    // HEAD uses the GET route but receives no body. In the form case the space in "4 4" travels as
    // %20 in the body and is a space again in the decoded fields. The PUT case names no content
    // type and expects application/octet-stream.
    const Case cases[] = {
        {"get", WebRequest::Get(Url("/text")), "hello"},
        {"head", WebRequest::Head(Url("/text")), ""},
        {"post raw", WebRequest::Post(Url("/echo"), "{\"a\":1}", "application/json"),
         "POST|application/json|{\"a\":1}|"},
        {"post form", WebRequest::Post(Url("/echo"), std::vector<http::FormField>{{"a", "1"}, {"d", "4 4"}}),
         "POST|application/x-www-form-urlencoded|a=1&d=4%204|a=1;d=4 4;"},
        {"put", WebRequest::Put(Url("/echo"), "bytes"), "PUT|application/octet-stream|bytes|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.request->SetRequestHeader("X-Token", "t1");
        bool completed = false;
        auto op = c.request->SendWebRequest();
        ASSERT_TRUE(op);
        op->OnCompleted([&](AsyncOperation&) { completed = true; });
        // No frame has been advanced since sending, so the operation must still be open even if
        // the local server has already answered.
        EXPECT_FALSE(op->isDone());
        RunFrames(op);
        ASSERT_TRUE(completed);
        auto& r = *op->webRequest();
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(r.result(), Result::Success) << r.error();
        EXPECT_EQ(r.responseCode(), 200);
        EXPECT_EQ(r.error(), "");
        EXPECT_EQ(r.downloadHandler().text(), c.expectText);
        EXPECT_EQ(r.downloadProgress(), 1.0f);
    }
    auto get = WebRequest::Get(Url("/text"));
    get->SetRequestHeader("X-Token", "t1");
    get->SetRequestHeader("x-token", "t2");  // replaces
    RunFrames(get->SendWebRequest());
    // Header names ignore case both ways: x-token replaced X-Token before sending, and the
    // response's X-Seen is found as x-seen.
    EXPECT_EQ(get->GetResponseHeader("x-seen"), "t2");
    EXPECT_EQ(get->downloadHandler().data(), "\xEF\xBB\xBFhello") << "bytes stay raw";
}

TEST_F(WebRequestTest, FailuresMapToTheEngineResults) {
    auto notFound = WebRequest::Get(Url("/missing"));
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(testing_http::ClosedPort()) + "/");
    auto slow = WebRequest::Get(Url("/slow"));
    slow->set_timeout(1);
    auto malformed = WebRequest::Get("no-scheme-at-all");
    // The requests run one after another. RunFrames dereferences the operation, so even the
    // malformed URL must yield one and report its failure through the result, not through a null
    // return.
    for (auto& r : {notFound, refused, slow, malformed}) RunFrames(r->SendWebRequest());

    // A response with an error status is a ProtocolError and keeps its code and body. When no
    // response arrives the result is ConnectionError, with code 0 for the refused connection.
    EXPECT_EQ(notFound->result(), Result::ProtocolError);
    EXPECT_EQ(notFound->responseCode(), 404);
    EXPECT_EQ(notFound->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(notFound->downloadHandler().text(), "gone");

    EXPECT_EQ(refused->result(), Result::ConnectionError);
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_FALSE(refused->error().empty());

    EXPECT_EQ(slow->result(), Result::ConnectionError);
    EXPECT_EQ(slow->error(), "Request timeout");

    EXPECT_EQ(malformed->result(), Result::ConnectionError);
    EXPECT_FALSE(malformed->error().empty());
}

TEST_F(WebRequestTest, AbortEndsAtOnce) {
    auto r = WebRequest::Get(Url("/slow"));
    auto op = r->SendWebRequest();
    AsyncOperation::AdvanceAll();
    EXPECT_FALSE(r->isDone());
    // Abort finishes the request itself without a frame, whereas the operation is only checked
    // after one more AdvanceAll.
    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    AsyncOperation::AdvanceAll();
    EXPECT_TRUE(op->isDone());
}

TEST_F(WebRequestTest, SendsOnceAndNotAfterDispose) {
    auto r = WebRequest::Get(Url("/text"));
    ASSERT_TRUE(r->SendWebRequest());
    // A second send returns null, unlike a request that fails after sending, which still has its
    // operation.
    EXPECT_FALSE(r->SendWebRequest());
    EXPECT_TRUE(r->Wait(10s)) << "blocking wait, no frames needed";
    EXPECT_EQ(r->downloadHandler().text(), "hello");
    // Dispose drops the downloaded bytes, so the body has to be read before it.
    r->Dispose();
    EXPECT_TRUE(r->downloadHandler().data().empty());

    auto disposed = WebRequest::Get(Url("/text"));
    disposed->Dispose();
    EXPECT_FALSE(disposed->SendWebRequest());
}

TEST_F(WebRequestTest, PackagedFilesThroughFileAndJarUrls) {
    marlin::testing::ScratchFolder scratch;
    auto package = scratch / "package dir";
    fs::create_directories(package / "Resources");
    std::ofstream(package / "Resources" / "gameSetting.txt") << "{\"x\":1}";
    // Lies directly beside the package folder, so the "../secret.txt" case names a file that
    // really exists and must still fail.
    std::ofstream(package.parent_path() / "secret.txt") << "outside";
    WebRequest::SetJarRoot(package.string());

    // The part after !/assets/ is looked up in the jar root, so Resources/gameSetting.txt comes
    // from the package folder made above. A jar URL that points elsewhere in the archive, such as
    // !/lib/, has no counterpart there and fails.
    const std::string apk = "jar:file:///data/app/base.apk!/assets/";
    struct Case {
        std::string url;
        Result expect;
        std::string text;
    };
    const Case cases[] = {
        {"file://" + (package / "Resources" / "gameSetting.txt").string(), Result::Success, "{\"x\":1}"},
        {apk + "Resources/gameSetting.txt", Result::Success, "{\"x\":1}"},
        {apk + "Resources/missing.txt", Result::ConnectionError, ""},
        {apk + "../secret.txt", Result::ConnectionError, ""},
        {"jar:file:///data/app/base.apk!/lib/x.so", Result::ConnectionError, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = WebRequest::Get(c.url);
        RunFrames(r->SendWebRequest());
        EXPECT_EQ(r->result(), c.expect) << r->error();
        EXPECT_EQ(r->downloadHandler().text(), c.text);
        if (c.expect != Result::Success) {
            EXPECT_FALSE(r->error().empty());
        }
    }
    WebRequest::SetJarRoot("");
    std::string error;
    // With no package folder set, a jar URL cannot be mapped and the reason goes into error. An
    // http URL needs no folder and comes back unchanged.
    EXPECT_EQ(WebRequest::MapUrl(apk + "Resources/gameSetting.txt", &error), "");
    EXPECT_NE(error.find("no package folder"), std::string::npos);
    EXPECT_EQ(WebRequest::MapUrl("http://x/y", &error), "http://x/y");
}

// The server presents the first key in both cases and only the pin differs. The self-signed
// certificate is accepted when the pin matches its key, and the other key's pin ends in
// ConnectionError with no body delivered.
TEST(WebRequestPinTest, CertificateCheckAcceptsOnlyThePinnedKey) {
    auto keys = testing_http::MakeSelfSigned();
    auto other = testing_http::MakeSelfSigned();
    testing_http::LocalHttpServer server(*keys);
    server.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    struct Case {
        std::string pin;
        Result expect;
    };
    const Case cases[] = {{testing_http::PinOf(keys->key), Result::Success},
                          {testing_http::PinOf(other->key), Result::ConnectionError}};
    for (const auto& c : cases) {
        auto r = WebRequest::Get(server.Url("/secure", "https"));
        r->SetPinnedPublicKey(c.pin);
        RunFrames(r->SendWebRequest());
        EXPECT_EQ(r->result(), c.expect) << r->error();
        EXPECT_EQ(r->downloadHandler().text(), c.expect == Result::Success ? "ok" : "");
    }
    // This test has no fixture whose TearDown would clear the operations, so it does that itself.
    AsyncOperation::ClearAll();
}

}  // namespace
