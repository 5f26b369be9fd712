// The network manager's HTTP requests against cpp-httplib servers on 127.0.0.1 (plain, and TLS
// with a certificate made in the test).
#include "network/NetworkManager.h"

#include <atomic>
#include <regex>
#include <set>

#include "app/MiniJSON.h"
#include "app/Util.h"
#include "network/AcceptAllCertificatesSignedWithASpecificPublicKey.h"
#include "network/tests/NetworkTestFixture.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace {

using GameLogic::NetworkManager;
using GameLogic::NetworkSettings;
using network_testing::NetworkTest;
using testing_http::LocalHttpServer;

// Serves both sides: set as the manager's key, and used again in the test to compute the expected
// signature.
constexpr const char* SIGN_KEY = "0123456789abcdef0123456789abcdef";

// Records the four kinds of callback in one list, so a test checks which ran, how often and in
// what order. The lambdas capture `this`: a copied Outcome would still write into the original,
// and the object must outlive any request that can call it.
struct Outcome {
    std::vector<std::string> events;
    engine::CallablePtr callback = engine::MakeCallable([this](const engine::ValueArray& a) {
        events.push_back("callback:" + (a.empty() ? std::string() : a[0].AsString()));
        return engine::Value();
    });
    engine::CallablePtr errorLuaFunc = engine::MakeCallable([this](const engine::ValueArray& a) {
        // The colon appears only when an argument was passed, so "errorLuaFunc" alone means the
        // script function was called with none.
        events.push_back("errorLuaFunc" + (a.empty() ? std::string() : ":" + a[0].AsString()));
        return engine::Value();
    });
    NetworkManager::TextCallback sharpFunc = [this](const std::string& t) { events.push_back("sharpFunc:" + t); };
    NetworkManager::ErrorAction errorAction = [this] { events.push_back("errorAction"); };
};

class NetworkManagerTest : public NetworkTest {
protected:
    // The base SetUp runs first because it resets the engine and the singletons; the manager is
    // fetched after that. The routes are in place before the server starts.
    void SetUp() override {
        NetworkTest::SetUp();
        server.server().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.server().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on server threads, so the list is locked here and in the tests that
            // read it. Only /echo records its requests.
            std::lock_guard lock(mutex);
            requests.push_back(req);
            res.set_content("got:" + req.body, "text/plain");
        });
        server.server().Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // Holds its answer until releaseSlow is set, which lets a test choose when the late reply
        // goes out.
        server.server().Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            while (!releaseSlow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            res.set_content("late", "text/plain");
        });
        ASSERT_TRUE(server.Start());
        manager = NetworkManager::Instance();
    }
    void TearDown() override {
        // Must come before Stop: a /slow handler still waiting would otherwise never return.
        releaseSlow = true;
        server.Stop();
        NetworkTest::TearDown();
    }

    bool PumpUntilEvents(Outcome& o, size_t n) {
        // Pump steps frames of zero virtual time, so the HTTP limit cannot run out while real
        // sockets work; it gives up after ten real seconds.
        return Pump([&] { return o.events.size() >= n; });
    }

    LocalHttpServer server;
    std::shared_ptr<NetworkManager> manager;
    std::mutex mutex;
    std::vector<httplib::Request> requests;  // guarded by mutex
    // Atomic because the test thread sets it while a server thread polls it.
    std::atomic<bool> releaseSlow{false};
};

TEST_F(NetworkManagerTest, GetDeliversTheBodyForAnyStatusAndFailsOnlyWithoutAnAnswer) {
    struct Case {
        std::string url;
        std::vector<std::string> events;
    };
    // A 404 still counts as an answer and delivers its body. A refused connection calls
    // errorAction alone, while an empty url also calls errorLuaFunc.
    const std::vector<Case> cases = {
        {server.Url("/text"), {"callback:hello", "sharpFunc:hello"}},
        {server.Url("/missing"), {"callback:not here", "sharpFunc:not here"}},
        {"http://127.0.0.1:" + std::to_string(testing_http::ClosedPort()) + "/x", {"errorAction"}},
        {"", {"errorAction", "errorLuaFunc"}},
    };
    for (const auto& c : cases) {
        Outcome o;
        manager->SendGetHttp(c.url, o.callback, o.sharpFunc, o.errorAction, o.errorLuaFunc);
        EXPECT_TRUE(PumpUntilEvents(o, c.events.size())) << c.url;
        // The wait ends as soon as the expected count is reached, so these extra frames give a
        // surplus callback the chance to show up.
        for (int i = 0; i < 3; ++i) Frame(0);
        EXPECT_EQ(o.events, c.events) << c.url;
    }
    EXPECT_TRUE(Logged(" HttpGet Error:    "));
    EXPECT_TRUE(Logged("SendGetHttp url::" + server.Url("/text")));
}

TEST_F(NetworkManagerTest, PostOutcomes) {
    struct Case {
        const char* path;
        std::vector<std::string> events;
    };
    // Unlike a GET, a POST treats an error status as failure: the 500 body "broken" reaches no
    // callback.
    for (const Case& c : {Case{"/echo", {"callback:got:{\"a\":1}", "sharpFunc:got:{\"a\":1}"}},
                          Case{"/fail", {"errorAction", "errorLuaFunc"}}}) {
        Outcome o;
        manager->StartCoroutine(manager->HttpPost_Co(server.Url(c.path), "{\"a\":1}", o.callback, o.sharpFunc,
                                                     o.errorAction, o.errorLuaFunc));
        EXPECT_TRUE(PumpUntilEvents(o, c.events.size())) << c.path;
        EXPECT_EQ(o.events, c.events) << c.path;
    }
    std::lock_guard lock(mutex);
    // Two posts were made, but /fail does not record, so only the one to /echo is here.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].get_header_value("charset"), "utf-8");
    EXPECT_TRUE(Logged(server.Url("/echo") + "  Result:  got:"));
}

TEST_F(NetworkManagerTest, APostSlowerThanTheLimitEndsInTheErrorCallbacksAndItsLateAnswerIsIgnored) {
    Outcome o;
    manager->StartCoroutine(manager->HttpPost_Co(server.Url("/slow"), "body", o.callback, o.sharpFunc, o.errorAction, o.errorLuaFunc));
    // The fixture sets the limit to 3 s of virtual time: 2.9 s must leave the request pending, and
    // the next 0.2 s carries it past the limit.
    Advance(2.9);
    EXPECT_TRUE(o.events.empty());
    Advance(0.2);
    EXPECT_EQ(o.events, (std::vector<std::string>{"errorAction", "errorLuaFunc"}));
    EXPECT_TRUE(Logged(server.Url("/slow") + " HttpPostError:    HttpTimeout:3  body"));
    releaseSlow = true;
    // Real pauses let the released answer arrive, and zero-length frames let the manager process
    // it; the count must stay at 2.
    for (int i = 0; i < 20; ++i) {
        Frame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(o.events.size(), 2u);
}

TEST_F(NetworkManagerTest, JsonPostsCarryTheFieldsAsStringMembers) {
    Outcome o;
    // The text is split at semicolons into alternating names and values, so four parts make two
    // members.
    manager->SendHttpPost_Json_CSharp(server.Url("/echo"), "key;value;key2;value2", o.sharpFunc, o.errorAction);
    ASSERT_TRUE(PumpUntilEvents(o, 1));
    std::lock_guard lock(mutex);
    ASSERT_EQ(requests.size(), 1u);
    const engine::Value body = MiniJSON::jsonDecode(requests[0].body);
    EXPECT_EQ(body["key"].AsString(), "value");
    EXPECT_EQ(body["key2"].AsString(), "value2");
    EXPECT_EQ(body.AsObject().Size(), 2u);
}

TEST_F(NetworkManagerTest, SignedPostsCarryAFreshNonceAndItsSignature) {
    NetworkSettings::SetRequestSignKey(SIGN_KEY);
    Outcome o;
    // Both posts are identical, so only the nonce can make their signatures differ.
    manager->SendHttpPost_Raw_Lua_New(server.Url("/echo"), "app-7", "{\"x\":1}", o.callback, o.errorLuaFunc);
    manager->SendHttpPost_Raw_Lua_New(server.Url("/echo"), "app-7", "{\"x\":1}", o.callback, o.errorLuaFunc);
    ASSERT_TRUE(PumpUntilEvents(o, 2));
    std::lock_guard lock(mutex);
    ASSERT_EQ(requests.size(), 2u);
    // The fixed 4 marks UUID version 4, and the 8, 9, a or b opening the fourth group is the
    // variant.
    const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> nonces, signatures;
    for (const auto& req : requests) {
        const std::string nonce = req.get_header_value("X-Nonce");
        EXPECT_TRUE(std::regex_match(nonce, uuid4)) << nonce;
        EXPECT_EQ(req.get_header_value("X-APP-Id"), "app-7");
        // The service's own check: MD5 of nonce, body and the shared key.
        EXPECT_EQ(req.get_header_value("X-Signature"), GameLogic::Util::md5(nonce + "\n" + req.body + "\n" + SIGN_KEY));
        nonces.insert(nonce);
        signatures.insert(req.get_header_value("X-Signature"));
    }
    // A set drops duplicates, so two entries prove that the two requests differed.
    EXPECT_EQ(nonces.size(), 2u);
    EXPECT_EQ(signatures.size(), 2u);
    // HttpPost_Co logs the reply after "Result:", as PostOutcomes checks; a signed post must not.
    EXPECT_FALSE(Logged("Result:"));
}

TEST_F(NetworkManagerTest, ASignedPostFailureHandsTheFailureTextToTheScript) {
    Outcome o;
    manager->SendHttpPost_Raw_Lua_New(server.Url("/fail"), "app", "{}", o.callback, o.errorLuaFunc);
    ASSERT_TRUE(PumpUntilEvents(o, 1));
    ASSERT_EQ(o.events.size(), 1u);
    // Here the script function gets an argument, unlike in the unsigned POST. Its wording is left
    // open and only has to be non-empty.
    EXPECT_TRUE(o.events[0].starts_with("errorLuaFunc:")) << o.events[0];
    EXPECT_GT(o.events[0].size(), std::string("errorLuaFunc:").size());
}

TEST_F(NetworkManagerTest, PinnedKeysAcceptTheMatchingServerAndRefuseAnother) {
    auto pinned = testing_http::MakeSelfSigned();
    auto other = testing_http::MakeSelfSigned();
    LocalHttpServer tls(*pinned);
    tls.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    ASSERT_TRUE(tls.Start());
    struct Case {
        std::string pin;
        std::vector<std::string> events;
    };
    // The server presents the same certificate both times and only the pin changes. A refused
    // certificate ends like a refused connection, with errorAction alone.
    for (const Case& c : {Case{testing_http::PinOf(pinned->key), {"callback:secret"}},
                          Case{testing_http::PinOf(other->key), {"errorAction"}}}) {
        NetworkSettings::SetPinnedPublicKey(c.pin);
        Outcome o;
        manager->SendGetHttp(tls.Url("/secure", "https"), o.callback, nullptr, o.errorAction, o.errorLuaFunc);
        EXPECT_TRUE(PumpUntilEvents(o, 1));
        EXPECT_EQ(o.events, c.events);
    }
    // The same check on certificate bytes.
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself and returns its length, so the
    // bytes must be released with OPENSSL_free. The copy uses that length because DER can contain
    // zero bytes.
    const int length = i2d_X509(pinned->cert, &der);
    const std::string certificate(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    GameLogic::AcceptAllCertificatesSignedWithASpecificPublicKey check;
    NetworkSettings::SetPinnedPublicKey(testing_http::PinOf(pinned->key));
    EXPECT_TRUE(check.ValidateCertificate(certificate));
    NetworkSettings::SetPinnedPublicKey(testing_http::PinOf(other->key));
    EXPECT_FALSE(check.ValidateCertificate(certificate));
    // Bytes that do not parse as a certificate give false, not an exception.
    EXPECT_FALSE(check.ValidateCertificate("not a certificate"));
    tls.Stop();
}

TEST_F(NetworkManagerTest, NoncesAreVersionFourUuids) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string nonce = NetworkManager::NewNonce();
        ASSERT_EQ(nonce.size(), 36u);
        // In the 8-4-4-4-12 form the third group starts at 8 + 1 + 4 + 1 = 14 and the fourth at 14
        // + 4 + 1 = 19; 32 digits and 4 dashes make 36.
        EXPECT_EQ(nonce[14], '4');
        EXPECT_NE(std::string("89ab").find(nonce[19]), std::string::npos);
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(NetworkManagerTest, StartAndUnloadReachTheScripts) {
    manager->OnInit();
    manager->Unload();
    // Comparing the whole list also proves that no other script call was made.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"SocketManager.Start", "SocketManager.Unload"}));
}

}  // namespace
