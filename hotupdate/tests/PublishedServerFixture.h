#pragma once
// Fixture of the resource-update tests against a real local server: a content folder published
// with `marlin publish` into a resource-server tree served on 127.0.0.1 (every request path
// recorded), the update run to its end through the real download manager as the update screen
// drives it, and the files compared with the server's.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/VersionPar.h"
#include "hotupdate/tests/HotupdateFixture.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "tools/publish/Publisher.h"

namespace hotupdate_testing {

class PublishedServerTest : public HotupdateTest {
protected:
    using State = ResUpdate::ResourcesUpdateState;

    void SetUp() override {
        HotupdateTest::SetUp();
        fs::create_directories(ServerRoot());
        server = std::make_unique<testing_http::LocalHttpServer>();
        ASSERT_TRUE(server->server().set_mount_point("/", ServerRoot().string()));
        server->server().set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(requestsMutex);
            requests.push_back(req.path);
        });
        ASSERT_TRUE(server->Start());
        GameLogic::AppConst::isUpdate = true;
        updates = ResUpdate::ResourcesUpdateManager::Instance();
        guild = GameLogic::GuildUpdateManager::Instance();
        downloads = ResUpdate::ResourceDownloadManager::Instance();
    }
    void TearDown() override {
        server.reset();
        HotupdateTest::TearDown();
    }

    fs::path ContentDir() const { return root_ / "content"; }
    fs::path ServerRoot() const { return root_ / "server"; }
    fs::path ServerFolder() const { return ServerRoot() / "1.0" / "Android"; }
    void Content(const std::string& rel, const std::string& text) { Write((ContentDir() / rel).string(), text); }
    void Manifest(const std::string& json) { Content("publish.json", json); }
    // Publishes the content folder into `out` (the package) and the server tree, signed with
    // `signing` when it names a key.
    void Publish(const fs::path& out) {
        std::ostringstream sink;
        marlin_publish::PublishOptions options{ContentDir(), out, {}, &sink, &sink};
        options.server.serverDir = ServerRoot();
        options.server.resUrl = server->Url("/");
        options.server.signing = signing;
        const auto report = marlin_publish::Publish(options);
        ASSERT_TRUE(report.ok) << sink.str();
    }

    // Version 1 of a three-bundle game ("one" the first package), in the package and on the
    // server, with the packaged version record read.
    void PublishVersionOne() {
        Content("a.txt", "alpha");
        Content("b.txt", "beta");
        Content("c.txt", "gamma");
        Manifest(R"({"firstPackage":["one"],"bundles":[
            {"name":"one","assets":[{"file":"a.txt"}]},
            {"name":"two","assets":[{"file":"b.txt"}]},
            {"name":"three","assets":[{"file":"c.txt"}]}]})");
        Publish(engine::Application::streamingAssetsPath());  // the package: its Android/ is PackageDir()
        GameLogic::VersionManager::Instance()->InitVersions();
    }

    // Runs the update to its end, pressing the start action when it is offered and saving the
    // version on success, as the update screen does; the states other than progress, in order.
    std::vector<State> Run() {
        std::vector<State> states;
        bool finished = false;
        lastParam = engine::Value();
        updates->BeginUpdate(GameLogic::VersionManager::Instance()->GetLocalVersion(),
                             [&](bool isFinish, State state, const engine::Value& param) {
                                 if (state != State::UpdateResourcesProgress) states.push_back(state);
                                 if (state == State::DownLoadFromNoWifi || state == State::DownLoadWithWifi)
                                     param.AsArray().at(1).AsFunction()->Call({});
                                 if (auto result = param.AsRef().As<ResUpdate::VersionPar>())
                                     GameLogic::VersionManager::Instance()->SaveVersion(*result);
                                 lastParam = param;
                                 finished = isFinish;
                             });
        EXPECT_TRUE(FramesUntil([&] { return finished; })) << AllLogs();
        return states;
    }
    // Requests for bundle files, with or without the file list itself.
    size_t BundleRequests(bool withList = false) {
        std::lock_guard lock(requestsMutex);
        size_t n = 0;
        for (const std::string& path : requests)
            if (path.ends_with(".bundle") && (withList || !path.ends_with("files.bundle"))) ++n;
        return n;
    }
    bool SameAsServer(const std::string& name) {
        return Exists(DataDir() + name) && Read(DataDir() + name) == Read((ServerFolder() / name).string());
    }

    std::unique_ptr<testing_http::LocalHttpServer> server;
    marlin_publish::SigningOptions signing;
    std::shared_ptr<ResUpdate::ResourcesUpdateManager> updates;
    std::shared_ptr<GameLogic::GuildUpdateManager> guild;
    std::shared_ptr<ResUpdate::ResourceDownloadManager> downloads;
    engine::Value lastParam;  // of the last report of the last Run
    std::mutex requestsMutex;  // guards requests
    std::vector<std::string> requests;
};

}  // namespace hotupdate_testing
