// Picture download against a local HTTP server (good, broken, missing and slow pictures), the
// memory cache and its eviction, the player's own picture on disk, and JPEG re-compression of
// real pictures to a size limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AsyncImageDownload.h"
#include "ui/CompressManager.h"
#include "ui/ImageDownloadManager.h"

namespace {

using namespace std::chrono_literals;
using engine::GameObject;
using GameLogic::ImageDownloadManager;

// A picture with a gradient and noise, so JPEG has real detail to keep.
std::shared_ptr<engine::Texture2D> Picture(int w, int h, unsigned seed) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    // A fixed seed makes the generator give the same sequence on each run, so the encoded sizes
    // the compression tests depend on do not vary with chance.
    std::mt19937 random(seed);
    auto& px = t->mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel, row after row. In a picture 16 wide, x = 3 and y = 2 give (2 *
            // 16 + 3) * 4 = 140.
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            // Red grows from left to right with noise of 0 to 63 on top, and the sum wraps. At x =
            // 15 of 16 the gradient is 239, so noise of 63 gives 302, stored as 46.
            px[i] = static_cast<uint8_t>((x * 255 / w + random() % 64) % 256);
            px[i + 1] = static_cast<uint8_t>((y * 255 / h + random() % 64) % 256);
            // Blue is noise over the full range with no gradient. That is hard to compress, which
            // helps the tests that need a file well above their limit.
            px[i + 2] = static_cast<uint8_t>(random() % 256);
            px[i + 3] = 255;
        }
    return t;
}

// The server and the encoded pictures are created once per suite, while the engine, the
// singletons, the data folder and the log are fresh for each test. CompressTest inherits the suite
// functions too, so it gets a server and pictures of its own.
class ImageDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new testing_http::LocalHttpServer();
        auto& s = server_->server();
        // The two pictures have different widths, 16 and 24, so a test can tell from the width
        // alone which one reached an image.
        png_ = new std::string(Picture(16, 8, 1)->EncodeToPNG());
        jpeg_ = new std::string(engine::ImageCodec::EncodeJpeg(*Picture(24, 12, 2), 80));
        s.Get("/a.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(*png_, "image/png"); });
        s.Get("/b.jpg", [](const httplib::Request&, httplib::Response& res) { res.set_content(*jpeg_, "image/jpeg"); });
        // The transfer itself succeeds and claims to be a PNG, so the failure comes at decoding,
        // unlike /missing.png, which fails by its status.
        s.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\x89PNG not really", "image/png");
        });
        s.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        s.Get("/slow.png", [](const httplib::Request&, httplib::Response& res) {
            // Six waits of 50 ms delay the answer by about 300 ms. The flag is looked at between
            // waits, so a shutdown is held up by about one wait and not by the whole delay.
            for (int i = 0; i < 6 && !stopping_; ++i) std::this_thread::sleep_for(50ms);
            res.set_content(*png_, "image/png");
        });
        ASSERT_TRUE(server_->Start());
    }
    static void TearDownTestSuite() {
        // The order matters: the flag first, so a slow handler still running leaves its loop, then
        // the server, and last the strings, because the handlers read them.
        stopping_ = true;
        delete server_;
        delete png_;
        delete jpeg_;
    }
    void SetUp() override {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        // The data path is set before the manager is fetched, so what this test stores on disk
        // goes to its own scratch folder.
        engine::Application::set_persistentDataPath(scratch.P("data"));
        sink = engine::Debug::AddSink([this](engine::LogType, const std::string& m) { logs.push_back(m); });
        manager = ImageDownloadManager::Instance();
        // The flag is static and does not belong to the manager instance. A test that ended in the
        // middle of a download could leave it true, and the queue would then wait for a download
        // that no longer exists.
        ImageDownloadManager::isDownloading = false;
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it has to go before the fixture and
        // its log list are destroyed.
        engine::Debug::RemoveSink(sink);
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
    }
    static std::string Url(const std::string& path) { return server_->Url(path); }
    // Frames (virtual clock) until `done` or ten seconds of real time.
    static bool FramesUntil(const std::function<bool()>& done) {
        // The limit uses the real clock because the server answers in real time, whereas Step
        // moves the engine's clock by 20 ms for about 1 ms of sleep.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        // The condition is evaluated once more here, so a timeout returns false. It must therefore
        // be free of side effects.
        return done();
    }
    std::shared_ptr<engine::Image> NewImage(const std::string& name) {
        return GameObject::Create(name)->AddComponent<engine::Image>();
    }
    bool Logged(const std::string& part) {
        // Messages still waiting are delivered to the sink first, otherwise a line logged a moment
        // ago could be missing from the search.
        engine::Debug::DispatchPending();
        for (const auto& m : logs)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    // The pointer is borrowed and stays good only while something holds the texture. Null means
    // that the image has no sprite, or one that is not an engine::Sprite.
    static engine::Texture2D* TextureOf(const engine::Image& image) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(image.sprite);
        return sprite ? sprite->texture().get() : nullptr;
    }

    marlin::testing::ScratchFolder scratch;
    std::shared_ptr<ImageDownloadManager> manager;
    int sink = 0;
    std::vector<std::string> logs;
    static testing_http::LocalHttpServer* server_;
    static std::string* png_;
    static std::string* jpeg_;
    static std::atomic<bool> stopping_;
};
testing_http::LocalHttpServer* ImageDownloadTest::server_ = nullptr;
std::string* ImageDownloadTest::png_ = nullptr;
std::string* ImageDownloadTest::jpeg_ = nullptr;
// Atomic because the test thread writes it while a server thread may be reading it.
std::atomic<bool> ImageDownloadTest::stopping_{false};

TEST_F(ImageDownloadTest, PngAndJpegPicturesBecomeCachedSpritesOneAtATime) {
    auto a = NewImage("a"), b = NewImage("b");
    manager->SetImage(Url("/a.png"), a, false);
    manager->SetImage(Url("/b.jpg"), b, false);
    // SetImage has only queued both so far; the first frame takes one out and starts it.
    EXPECT_EQ(manager->request.size(), 2u);
    engine::Engine::Step(0.02);
    EXPECT_TRUE(ImageDownloadManager::isDownloading);
    EXPECT_EQ(manager->request.size(), 1u);  // the second waits for the first
    // The second picture is downloaded last, so its sprite together with a cleared flag means that
    // both downloads are over.
    ASSERT_TRUE(FramesUntil([&] { return b->sprite != nullptr && !ImageDownloadManager::isDownloading; }));
    ASSERT_TRUE(TextureOf(*a));
    EXPECT_EQ(TextureOf(*a)->width(), 16);
    EXPECT_EQ(TextureOf(*b)->width(), 24);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Sprite>(a->sprite)->pivot(), (engine::Vector2{0, 0}));
    ASSERT_EQ(manager->picList.size(), 2u);
    auto again = NewImage("again");
    manager->SetImage(Url("/a.png"), again, false);  // cached: shown at once, nothing queued
    EXPECT_EQ(again->sprite, a->sprite);
    EXPECT_TRUE(manager->request.empty());
    EXPECT_TRUE(Logged("Image Download Url: " + Url("/a.png")));
}

TEST_F(ImageDownloadTest, BrokenMissingAndEmptyRequestsLeaveTheImageAndTheQueueMovesOn) {
    auto broken = NewImage("broken"), missing = NewImage("missing"), good = NewImage("good");
    manager->SetImage(Url("/broken.png"), broken, false);
    manager->SetImage(Url("/missing.png"), missing, false);
    manager->SetImage(Url("/a.png"), good, false);
    manager->SetImage("", good, false);
    manager->SetImage(Url("/a.png"), std::shared_ptr<engine::Image>(), false);
    // The good picture stands behind the two bad ones, so its arrival proves that neither failure
    // blocked the queue.
    ASSERT_TRUE(FramesUntil([&] { return good->sprite != nullptr; }));
    EXPECT_EQ(broken->sprite, nullptr);
    EXPECT_EQ(missing->sprite, nullptr);
    EXPECT_TRUE(Logged(Url("/broken.png") + " Texture is null"));
    EXPECT_TRUE(Logged(Url("/missing.png") + " Image Download Error: "));
    EXPECT_TRUE(Logged("ImageDownload  Url is Empty"));
    EXPECT_TRUE(Logged("ImageDownload  image is Empty"));
    // Failed downloads leave no cache entry; the single one belongs to /a.png.
    EXPECT_EQ(manager->picList.size(), 1u);
}

TEST_F(ImageDownloadTest, ASlowServerHoldsTheQueueAndResetStopsIt) {
    auto slow = NewImage("slow"), next = NewImage("next");
    manager->SetImage(Url("/slow.png"), slow, false);
    manager->SetImage(Url("/a.png"), next, false);
    // Three frames pass far faster than the server's 300 ms, so the first request is still open
    // and the second still queued when Reset comes.
    engine::Engine::StepFrames(3, 0.02);
    EXPECT_TRUE(ImageDownloadManager::isDownloading);
    EXPECT_EQ(manager->request.size(), 1u);
    manager->Reset();
    EXPECT_FALSE(ImageDownloadManager::isDownloading);
    EXPECT_TRUE(manager->request.empty());
    engine::Engine::StepFrames(20, 0.02);
    // These 350 ms of real time outlast the server's delay, so the late answer has had time to
    // arrive before the last frames run.
    std::this_thread::sleep_for(350ms);
    engine::Engine::StepFrames(5, 0.02);
    EXPECT_EQ(slow->sprite, nullptr);  // stopped: the late answer shows nothing
    EXPECT_TRUE(manager->picList.empty());
}

TEST_F(ImageDownloadTest, TheTwoHundredAndFirstPictureEvictsTheOldestFirst) {
    // Fills the cache to its limit with codes from 1000 upwards, oldest at the front. The sprites
    // need no texture, as the test looks at their codes and whether they are destroyed.
    for (int i = 0; i < ImageDownloadManager::maxCacheSpriteCount; ++i)
        manager->picList.push_back({1000 + i, std::make_shared<engine::Sprite>(nullptr, engine::Rect{}, engine::Vector2{})});
    // This extra reference keeps the object readable after eviction. It also shows that eviction
    // destroys the sprite explicitly and does not just drop the cache's pointer.
    auto oldest = manager->picList.front().sprite;
    auto image = NewImage("new");
    manager->SetImage(Url("/a.png"), image, false);
    engine::Engine::Step(0.02);  // the download starts: the oldest goes before it
    EXPECT_TRUE(oldest->IsDestroyed());
    EXPECT_EQ(manager->picList.front().code, 1001);
    // 200 entries less the evicted one; the finished download brings the count back to 200 below.
    EXPECT_EQ(manager->picList.size(), 199u);
    ASSERT_TRUE(FramesUntil([&] { return image->sprite != nullptr && !ImageDownloadManager::isDownloading; }));
    EXPECT_EQ(manager->picList.size(), 200u);
}

// The cache can answer only once a picture has arrived, so a second request made before that is
// queued and downloaded again. Both entries carry the same code, and a lookup returns the earlier
// one.
TEST_F(ImageDownloadTest, AskingTwiceBeforeTheFirstEndsDownloadsTwiceAndLookupsFindTheOlder) {
    auto first = NewImage("first"), second = NewImage("second");
    manager->SetImage(Url("/a.png"), first, false);
    manager->SetImage(Url("/a.png"), second, false);
    ASSERT_TRUE(FramesUntil([&] { return second->sprite != nullptr && !ImageDownloadManager::isDownloading; }));
    ASSERT_EQ(manager->picList.size(), 2u);
    EXPECT_EQ(manager->picList[0].code, manager->picList[1].code);
    EXPECT_NE(first->sprite, second->sprite);
    EXPECT_EQ(manager->GetImage(ImageDownloadManager::HashOf(Url("/a.png")))->sprite, first->sprite);
}

TEST_F(ImageDownloadTest, OwnPictureIsKeptOnDiskAndShownForEveryLaterAddress) {
    auto image = NewImage("avatar");
    SetInternetPic::SetInternetPicture(Url("/a.png"), image);
    ASSERT_TRUE(FramesUntil([&] { return image->sprite != nullptr; }));
    // The file name is the hash of the address in decimal, appended to the folder path.
    const std::string file =
        AsyncImageDownload::path() + std::to_string(ImageDownloadManager::HashOf(Url("/a.png")));
    ASSERT_TRUE(std::filesystem::exists(file));
    auto other = NewImage("other");
    SetInternetPic::SetInternetPicture(Url("/b.jpg"), other);
    // No frame runs between the call and this check, so the sprite comes straight from memory.
    EXPECT_EQ(other->sprite, image->sprite);  // the same picture, whatever the address
    // A fresh run reads the file, not the network: the cached picture under the name of an
    // address nothing answers still shows.
    const std::string unreachable = "http://127.0.0.1:1/never.png";
    const std::string cachedCopy =
        AsyncImageDownload::path() + std::to_string(ImageDownloadManager::HashOf(unreachable));
    std::filesystem::copy_file(file, cachedCopy);
    // The reset drops the picture held in memory, so the copied file is the one source left. The
    // fixture's manager pointer still refers to the instance from before the reset and should not
    // be used after this.
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    engine::Application::set_persistentDataPath(scratch.P("data"));
    auto later = NewImage("later");
    SetInternetPic::SetInternetPicture(unreachable, later);
    ASSERT_TRUE(FramesUntil([&] { return later->sprite != nullptr; }));
    // Width 16 identifies the copied /a.png.
    EXPECT_EQ(TextureOf(*later)->width(), 16);
}

class CompressTest : public ImageDownloadTest {
protected:
    // Runs one compression to its end; returns the reported outcome.
    bool Run(int limitKiB, const std::string& source, const std::string& out) {
        // The callback writes to these locals by reference, so Run has to wait for the report
        // before it returns.
        int reports = 0;
        bool ok = false;
        GameLogic::CompressManager::Instance()->CompressPicture(limitKiB, source, out, [&](bool success) {
            ++reports;
            ok = success;
        });
        EXPECT_TRUE(FramesUntil([&] { return reports > 0; }));
        // A few more frames give a wrongly repeated report the chance to show up in the count.
        engine::Engine::StepFrames(3, 0.02);
        EXPECT_EQ(reports, 1);
        return ok;
    }
};

TEST_F(CompressTest, ARealPictureEndsUnderTheLimitAndStillDecodes) {
    const std::string big = engine::ImageCodec::EncodeJpeg(*Picture(640, 480, 3), 95);
    // Makes sure the source is at least two and a half times the limit, so that passing requires
    // real compression.
    ASSERT_GT(big.size(), 150u * 1024);
    scratch.Write("photo.jpg", big);
    ASSERT_TRUE(Run(60, scratch.P("photo.jpg"), scratch.P("out.jpg")));
    const std::string out = scratch.Read("out.jpg");
    // The division drops the remainder, so this holds for sizes below 60 * 1024 = 61440 bytes.
    EXPECT_LT(out.size() / 1024, 60u);
    auto decoded = engine::ImageCodec::Decode(out);
    ASSERT_TRUE(decoded);
    // The size in pixels is unchanged, so the bytes were saved through quality and not by scaling
    // down.
    EXPECT_EQ(decoded->width(), 640);
    EXPECT_EQ(decoded->height(), 480);
    EXPECT_TRUE(Logged("压缩成功，当前大小："));
}

TEST_F(CompressTest, ALimitNoQualityMeetsStopsAtZeroAndStillWrites) {
    scratch.Write("photo.png", Picture(400, 400, 4)->EncodeToPNG());
    // True here means that a file was written, not that the limit was met: the output is still 1
    // KiB or more.
    ASSERT_TRUE(Run(1, scratch.P("photo.png"), scratch.P("out.jpg")));
    EXPECT_TRUE(Logged("当前质量: 0, 当前大小："));
    EXPECT_GE(scratch.Read("out.jpg").size() / 1024, 1u);
    EXPECT_TRUE(engine::ImageCodec::Decode(scratch.Read("out.jpg")));
}

TEST_F(CompressTest, MissingOrUnreadableSourcesReportFalse) {
    EXPECT_FALSE(Run(100, scratch.P("nothing.jpg"), scratch.P("out.jpg")));
    scratch.Write("text.jpg", "not a picture");
    EXPECT_FALSE(Run(100, scratch.P("text.jpg"), scratch.P("out.jpg")));
    EXPECT_TRUE(Logged("纹理加载失败或为空"));
    // Both runs were given the same output path, so one check covers the missing and the
    // unreadable source.
    EXPECT_FALSE(std::filesystem::exists(scratch.P("out.jpg")));
}

}  // namespace
