#include "network/WWWUtils.h"

#include <algorithm>
#include <atomic>

#include "network/WWWManager.h"
#include "network/tests/NetworkTestFixture.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace {

using network_testing::NetworkTest;

class WWWUtilsTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        server.server().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        server.server().Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x00\xFF\x01", 3), "application/octet-stream");
        });
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            res.set_content("late but fine", "text/plain");
        });
        server.server().Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            for (const auto& [name, value] : req.params) fields.emplace_back(name, value);
            res.set_content("ok", "text/plain");
        });
        server.server().Put("/put", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("put:" + req.body, "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        release = true;
        server.Stop();
        NetworkTest::TearDown();
    }

    engine::CallablePtr Record(const std::string& tag) {
        return engine::MakeCallable([this, tag](const engine::ValueArray& args) {
            std::string line = tag;
            for (const auto& a : args) line += ":" + (a.IsNumber() ? std::to_string(a.AsInt()) : a.AsBytesOrString());
            results.push_back(line);
            return engine::Value();
        });
    }

    testing_http::LocalHttpServer server;
    std::atomic<bool> release{false};
    std::vector<std::string> results;
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> fields;  // guarded by mutex
};

TEST_F(WWWUtilsTest, RequestsOfEachKind) {
    WWWUtils::RequestText(server.Url("/text"), Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    WWWUtils::RequestBytes(server.Url("/bytes"), Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    WWWUtils::RequestText(server.Url("/put"), std::vector<uint8_t>{'a', 'b'}, Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 3; }));
    WWWUtils::RequestText("http://127.0.0.1:" + std::to_string(testing_http::ClosedPort()) + "/", Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 4; }));
    EXPECT_EQ(results[0], "ok:hi");
    EXPECT_EQ(results[1], std::string("ok:\x00\xFF\x01", 6));
    EXPECT_EQ(results[2], "ok:put:ab");
    EXPECT_TRUE(results[3].starts_with("fail:wwwError:")) << results[3];
}

TEST_F(WWWUtilsTest, TheFormTakesOnlyNameValueItems) {
    WWWUtils::RequestText(server.Url("/form"), std::string("a:1;b;c:2:3;d:4"), Record("ok"), nullptr, 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"d", "4"}}));
}

TEST_F(WWWUtilsTest, TheTimeLimitIsJudgedAfterCompletion) {
    WWWUtils::RequestText(server.Url("/slow"), Record("ok"), Record("fail"), 1);
    WWWUtils::RequestText(server.Url("/slow"), Record("ok"), Record("fail"), 0);
    Advance(1.5);  // on the engine's clock, while both requests wait for the server
    EXPECT_TRUE(results.empty()) << "no abort on time";
    release = true;
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    std::sort(results.begin(), results.end());
    EXPECT_TRUE(results[0].starts_with("fail:TimeOut:1")) << results[0];
    EXPECT_EQ(results[1], "ok:late but fine");
}

TEST_F(WWWUtilsTest, StoppedRequestsReportNothing) {
    WWWUtils::RequestText(server.Url("/slow"), Record("ok"), Record("fail"), 0);
    Frame(0);
    WWWUtils::StopAllWWWCoroutine();
    Frame(0);
    release = true;
    WWWUtils::RequestText(server.Url("/text"), Record("after"), nullptr, 0);
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    for (int i = 0; i < 10; ++i) Frame(0);
    EXPECT_EQ(results, std::vector<std::string>{"after:hi"}) << "the stopped request said nothing";
}

}  // namespace
