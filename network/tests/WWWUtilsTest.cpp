#include "network/WWWUtils.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "network/WWWManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture2D.h"
#include "network/tests/NetworkTestFixture.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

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

namespace {

// A 2x1 PNG (red, transparent blue) and a short mono WAV, made by the engine's own encoders.
std::string SmallPng() {
    engine::Texture2D texture(2, 1);
    texture.mutablePixels() = {255, 0, 0, 255, 0, 0, 255, 0};
    return texture.EncodeToPNG();
}

std::string SmallWav(int frames, int rate) {
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
    };
    std::string wav = "RIFF";
    le(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);  // PCM
    le(wav, 1, 2);  // mono
    le(wav, rate, 4);
    le(wav, rate * 2, 4);
    le(wav, 2, 2);
    le(wav, 16, 2);
    wav += "data";
    le(wav, frames * 2, 4);
    for (int i = 0; i < frames; ++i) le(wav, static_cast<uint32_t>(i * 100), 2);
    return wav;
}

// Half a second of a stereo tone as Ogg Vorbis, written by libsndfile into a scratch file.
std::string SmallOgg(const std::filesystem::path& file) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) return {};
    std::vector<float> frames(22050 / 2 * 2);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    sf_writef_float(out, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    sf_close(out);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WWWMediaTest : public WWWUtilsTest {
protected:
    void SetUp() override {
        WWWUtilsTest::SetUp();
        server.server().Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(SmallPng(), "image/png");
        });
        server.server().Get("/sound.wav", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(SmallWav(800, 8000), "audio/wav");
        });
        ogg = SmallOgg(scratch.path() / "tone.ogg");
        server.server().Get("/sound.ogg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(ogg, "audio/ogg");
        });
    }
    marlin::testing::ScratchFolder scratch;
    std::string ogg;
    engine::CallablePtr Keep(engine::Value& into) {
        return engine::MakeCallable([&into](const engine::ValueArray& args) {
            into = args.empty() ? engine::Value("no arguments") : args[0];
            return engine::Value();
        });
    }
};

TEST_F(WWWMediaTest, TexturesAndAudioArriveDecoded) {
    engine::Value texture, clip, failure;
    WWWUtils::RequestTexture(server.Url("/image.png"), Keep(texture), Keep(failure), 0);
    WWWUtils::RequestAudio(server.Url("/sound.wav"), Keep(clip), Keep(failure), 0);
    ASSERT_TRUE(Pump([&] { return !texture.IsNull() && !clip.IsNull(); }));
    auto decoded = texture.AsRef().As<engine::Texture2D>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 2);
    EXPECT_EQ(decoded->height(), 1);
    EXPECT_EQ(decoded->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 0}));
    auto audio = clip.AsRef().As<engine::AudioClip>();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->channels(), 1);
    EXPECT_EQ(audio->frequency(), 8000);
    EXPECT_EQ(audio->samples(), 800);
    EXPECT_FLOAT_EQ(audio->length(), 0.1f);
    EXPECT_TRUE(failure.IsNull());
}

TEST_F(WWWMediaTest, OggVorbisClipsHaveTheirRealLengthAndChannels) {
    ASSERT_FALSE(ogg.empty()) << "libsndfile could not write Ogg Vorbis here";
    engine::Value clip, failure;
    WWWUtils::RequestAudio(server.Url("/sound.ogg"), Keep(clip), Keep(failure), 0);
    ASSERT_TRUE(Pump([&] { return !clip.IsNull() || !failure.IsNull(); }));
    auto audio = clip.AsRef().As<engine::AudioClip>();
    ASSERT_TRUE(audio) << failure.AsString();
    EXPECT_EQ(audio->channels(), 2);
    EXPECT_EQ(audio->frequency(), 22050);
    EXPECT_NEAR(audio->length(), 0.5f, 0.01f);
}

TEST_F(WWWMediaTest, DataThatDoesNotDecodeFailsAsWwwError) {
    for (auto request : {&WWWUtils::RequestTexture, &WWWUtils::RequestAudio, &WWWUtils::RequestAssetBundle}) {
        results.clear();
        request(server.Url("/text"), Record("ok"), Record("fail"), 0);
        ASSERT_TRUE(Pump([&] { return !results.empty(); }));
        EXPECT_TRUE(results[0].starts_with("fail:wwwError:")) << results[0];
        EXPECT_TRUE(results[0].find("could not be") != std::string::npos) << results[0];
    }
}

}  // namespace
