/*
 * Exercises the web requests and the screenshot upload against an HTTP server run by the test
 * itself. The base fixture serves small routes and records each callback as a line of text; the
 * media and screenshot fixtures add their own routes on top. Tests start a request, pump engine
 * frames until its callback has run, then compare the recorded lines or values. Server handlers
 * run on other threads, so what they collect is guarded by a mutex, and an atomic flag holds back
 * the slow route until a test lets it go.
 */
#include "network/WWWUtils.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "network/WWWManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScreenFrame.h"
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
            // The explicit length keeps the leading zero byte, which would otherwise end the
            // string at once.
            res.set_content(std::string("\x00\xFF\x01", 3), "application/octet-stream");
        });
        // Holds its answer until release is set, so a test can decide what happens while a request
        // is pending.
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
        // Comes first because a /slow handler loops until this is set, and a test may end with one
        // still waiting.
        release = true;
        server.Stop();
        NetworkTest::TearDown();
    }

    // Gives a callback that stores its tag and arguments as one line, joined by colons: a text
    // "hi" under the tag "ok" becomes "ok:hi", and a call without arguments is the bare tag. It
    // appends to results without a lock, so the callbacks have to run on the test's own thread.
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

// Each request is awaited before the next one starts, so the index in results tells which request
// a line belongs to.
TEST_F(WWWUtilsTest, RequestsOfEachKind) {
    WWWUtils::RequestText(server.Url("/text"), Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    WWWUtils::RequestBytes(server.Url("/bytes"), Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    // The overload with a byte body has to send a PUT, as /put is registered for that method
    // alone.
    WWWUtils::RequestText(server.Url("/put"), std::vector<uint8_t>{'a', 'b'}, Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 3; }));
    WWWUtils::RequestText("http://127.0.0.1:" + std::to_string(testing_http::ClosedPort()) + "/", Record("ok"), Record("fail"), 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 4; }));
    EXPECT_EQ(results[0], "ok:hi");
    // Six bytes: the three of "ok:" and the three of the body, zero byte included.
    EXPECT_EQ(results[1], std::string("ok:\x00\xFF\x01", 6));
    EXPECT_EQ(results[2], "ok:put:ab");
    EXPECT_TRUE(results[3].starts_with("fail:wwwError:")) << results[3];
}

TEST_F(WWWUtilsTest, TheFormTakesOnlyNameValueItems) {
    // Items are split at the semicolons. "b" has no value and "c:2:3" has three parts, so both are
    // left out, and "a" and "d" remain.
    WWWUtils::RequestText(server.Url("/form"), std::string("a:1;b;c:2:3;d:4"), Record("ok"), nullptr, 0);
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"d", "4"}}));
}

TEST_F(WWWUtilsTest, TheTimeLimitIsJudgedAfterCompletion) {
    // Two requests to the same held route, one with a limit of 1 s and one with 0, which means no
    // limit. After 1.5 s neither has reported; once the answers arrive, the first is turned into a
    // time-out although its data came, and the second succeeds.
    WWWUtils::RequestText(server.Url("/slow"), Record("ok"), Record("fail"), 1);
    WWWUtils::RequestText(server.Url("/slow"), Record("ok"), Record("fail"), 0);
    Advance(1.5);  // on the engine's clock, while both requests wait for the server
    EXPECT_TRUE(results.empty()) << "no abort on time";
    release = true;
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    // The two may finish in either order. Sorting puts "fail" before "ok", which fixes the indexes
    // used below.
    std::sort(results.begin(), results.end());
    EXPECT_TRUE(results[0].starts_with("fail:TimeOut:1")) << results[0];
    EXPECT_EQ(results[1], "ok:late but fine");
}

TEST_F(WWWUtilsTest, StoppedRequestsReportNothing) {
    WWWUtils::RequestText(server.Url("/slow"), Record("ok"), Record("fail"), 0);
    // One frame lets the request get under way, so the stop meets a running request.
    Frame(0);
    WWWUtils::StopAllWWWCoroutine();
    Frame(0);
    release = true;
    // A new request after the stop still works, and waiting for its answer gives the stopped one,
    // released just before, time to report if it were going to.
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
    // Four bytes per pixel, red, green, blue and alpha. The second pixel is blue with alpha 0,
    // which shows later whether the colour of a transparent pixel survives.
    texture.mutablePixels() = {255, 0, 0, 255, 0, 0, 255, 0};
    return texture.EncodeToPNG();
}

// Writes the 44-byte header by hand and then a ramp of 16-bit samples.
std::string SmallWav(int frames, int rate) {
    // Appends the low n bytes of v, lowest first, as WAV requires. Higher bytes are cut off, so
    // the ramp wraps around once i * 100 no longer fits 16 bits.
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
    };
    std::string wav = "RIFF";
    // The size of what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
    // data header, and two per sample. For 800 frames that is 1636.
    le(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);  // PCM
    le(wav, 1, 2);  // mono
    le(wav, rate, 4);
    // Bytes per second, and on the next line bytes per frame: one channel of two bytes.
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
    // An empty result means that the library cannot write this format; the Ogg test checks for it
    // before it requests anything.
    if (!out) return {};
    // Evaluated from the left: 22050 / 2 is 11025 frames, times two channels gives 22050 values.
    std::vector<float> frames(22050 / 2 * 2);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    sf_writef_float(out, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    // The file is complete only after closing, so it is read back after this line.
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
    // Stores the first argument in the caller's variable, which therefore has to outlive the
    // request. A call without arguments stores a text, so the variable still stops being null and
    // the wait ends.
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
    // 800 samples at 8000 per second.
    EXPECT_FLOAT_EQ(audio->length(), 0.1f);
    EXPECT_TRUE(failure.IsNull());
}

TEST_F(WWWMediaTest, OggVorbisClipsHaveTheirRealLengthAndChannels) {
    ASSERT_FALSE(ogg.empty()) << "libsndfile could not write Ogg Vorbis here";
    engine::Value clip, failure;
    WWWUtils::RequestAudio(server.Url("/sound.ogg"), Keep(clip), Keep(failure), 0);
    // Waits for either outcome, so a decoding failure ends the wait at once and its message is
    // shown by the assertion below.
    ASSERT_TRUE(Pump([&] { return !clip.IsNull() || !failure.IsNull(); }));
    auto audio = clip.AsRef().As<engine::AudioClip>();
    ASSERT_TRUE(audio) << failure.AsString();
    EXPECT_EQ(audio->channels(), 2);
    EXPECT_EQ(audio->frequency(), 22050);
    EXPECT_NEAR(audio->length(), 0.5f, 0.01f);
}

// The three requests fetch the same plain text successfully, so what fails is the decoding. It has
// to arrive at the failure callback in the same form as a network error.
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

namespace {

// A part of a multipart form as the upload service saw it.
struct ReceivedPart {
    std::string fileName;
    std::string contentType;
    std::string content;
};

// Screenshots of an 8x6 screen whose drawn frame is grey with a red pixel at (3, 2) (origin
// bottom-left), posted to a service that keeps every form it receives.
class WWWScreenShotTest : public WWWUtilsTest {
protected:
    void SetUp() override {
        WWWUtilsTest::SetUp();
        // The rectangles in the tests below are judged against this size.
        engine::Screen::SetResolution(8, 6);
        // Half intensity comes out as 128 in the saved PNG, which the pixel comparison expects.
        engine::ScreenFrame::set_clearColor(engine::Color(0.5f, 0.5f, 0.5f));
        engine::ScreenFrame::SetDrawFunction([](engine::FrameBuffer& frame) { frame.SetPixel(3, 2, engine::Color::red()); });
        // Created here because a shot aimed at a folder that does not exist fails, as a test below
        // shows.
        std::filesystem::create_directories(scratch / "shots");
        auto keep = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            // A map, so the part names come out sorted whatever order they were sent in; a
            // repeated name would keep its last part.
            std::map<std::string, ReceivedPart> parts;
            for (const auto& [name, part] : req.files) parts[name] = {part.filename, part.content_type, part.content};
            forms.push_back(std::move(parts));
        };
        server.server().Post("/upload", [keep](const httplib::Request& req, httplib::Response& res) {
            keep(req);
            res.set_content("stored", "text/plain");
        });
        server.server().Post("/broken", [keep](const httplib::Request& req, httplib::Response& res) {
            // Stores the form before answering with the error, so a test can tell a refused upload
            // from one that never arrived.
            keep(req);
            res.status = 500;
        });
    }

    // Starts an upload from the shots folder with all four callbacks recorded under their own tags
    // and no time limit.
    std::shared_ptr<engine::Coroutine> Shoot(const std::string& picName, const std::string& path, int w, int h, int x, int y,
                                             std::optional<std::string> info = "player 7") {
        return WWWUtils::UploadScreenShot(picName, scratch.P("shots"), server.Url(path), w, h, x, y, std::move(info),
                                          Record("shot"), Record("shotFail"), Record("upload"), Record("uploadFail"), 0);
    }
    // Looks for a prefix, so "upload" also matches a line that begins with "uploadFail". A true
    // result says that the upload has ended; the tests then look at the lines themselves to see
    // how.
    bool Has(const std::string& prefix) const {
        return std::any_of(results.begin(), results.end(), [&](const std::string& r) { return r.starts_with(prefix); });
    }
    size_t FormCount() {
        std::lock_guard lock(mutex);
        return forms.size();
    }

    marlin::testing::ScratchFolder scratch;
    std::vector<std::map<std::string, ReceivedPart>> forms;  // guarded by mutex
};

TEST_F(WWWScreenShotTest, TheShotIsSavedAsPngAndItsFormArrives) {
    struct Case {
        std::optional<std::string> info;
        std::vector<std::string> fields;
    };
    // The expected names are in alphabetical order, as the map delivers them. Without an info
    // value the field is left out and not sent empty.
    const Case cases[] = {{"player 7", {"info", "picName", "post"}}, {std::nullopt, {"picName", "post"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.value_or("(no info)"));
        results.clear();
        {
            std::lock_guard lock(mutex);
            forms.clear();
        }
        // Puts another file in place first, so a shot that did not replace it would fail to decode
        // as a PNG.
        scratch.Write("shots/shot.png", "an older shot");
        Shoot("shot.png", "/upload", 4, 3, 2, 1, c.info);
        ASSERT_TRUE(Pump([&] { return Has("upload") || Has("uploadFail"); }));
        const std::string file = scratch.P("shots/shot.png");
        EXPECT_EQ(results, (std::vector<std::string>{"shot:" + file, "upload"}))
            << "the path at once, the upload without arguments after it";

        const std::string saved = scratch.Read("shots/shot.png");
        engine::Texture2D decoded(0, 0);
        ASSERT_TRUE(decoded.LoadImage(saved)) << "the file is a PNG and replaced the older one";
        EXPECT_EQ(decoded.width(), 4);
        EXPECT_EQ(decoded.height(), 3);
        // Screen (3, 2) is the rectangle's (1, 1): row 1 from the top of 3, column 1.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                // Pixels are stored row by row from the top, four bytes each, so row 1, column 1
                // starts at (1 * 4 + 1) * 4 = 20.
                const uint8_t* p = decoded.pixels().data() + (row * 4 + col) * 4;
                const bool red = row == 1 && col == 1;
                EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (red ? std::vector<uint8_t>{255, 0, 0, 255}
                                                               : std::vector<uint8_t>{128, 128, 128, 255}))
                    << row << "," << col;
            }
        // No temporary file may be left beside the finished shot.
        EXPECT_EQ(scratch.CountNamesContaining(".tmp-", "shots"), 0);

        std::lock_guard lock(mutex);
        ASSERT_EQ(forms.size(), 1u);
        std::vector<std::string> names;
        for (const auto& [name, part] : forms[0]) names.push_back(name);
        EXPECT_EQ(names, c.fields);
        if (c.info) {
            EXPECT_EQ(forms[0]["info"].content, *c.info);
        }
        EXPECT_EQ(forms[0]["picName"].content, "shot.png");
        EXPECT_EQ(forms[0]["post"].content, saved) << "the file part carries the PNG bytes";
        EXPECT_EQ(forms[0]["post"].fileName, "screenshot.png");
        EXPECT_EQ(forms[0]["post"].contentType, "application/octet-stream");
    }
}

TEST_F(WWWScreenShotTest, AFailedUploadStillSavesTheShot) {
    // The rectangle covers the whole screen, the largest one that is allowed.
    Shoot("kept.png", "/broken", 8, 6, 0, 0);
    ASSERT_TRUE(Pump([&] { return Has("uploadFail"); }));
    ASSERT_EQ(results.size(), 2u);
    // The shot is reported as saved before the upload fails, so the failure does not take the file
    // back.
    EXPECT_EQ(results[0], "shot:" + scratch.P("shots/kept.png"));
    EXPECT_TRUE(results[1].starts_with("uploadFail:wwwError:")) << results[1];
    engine::Texture2D decoded(0, 0);
    EXPECT_TRUE(decoded.LoadImage(scratch.Read("shots/kept.png")));
    EXPECT_EQ(decoded.width(), 8);
    EXPECT_EQ(FormCount(), 1u) << "the form reached the service";
}

TEST_F(WWWScreenShotTest, AShotThatCannotBeSavedFailsWhileItsUploadGoesOn) {
    WWWUtils::UploadScreenShot("lost.png", scratch.P("no-such-folder"), server.Url("/upload"), 2, 2, 0, 0, std::nullopt,
                               Record("shot"), Record("shotFail"), Record("upload"), Record("uploadFail"), 0);
    // Saving and uploading are independent: the failed save is reported first, and the form is
    // still sent.
    ASSERT_TRUE(Pump([&] { return Has("upload"); }));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].starts_with("shotFail:could not save " + scratch.P("no-such-folder/lost.png"))) << results[0];
    EXPECT_EQ(results[1], "upload");
    EXPECT_EQ(LogCount("the upload goes on", engine::LogType::Error), 1u);
}

TEST_F(WWWScreenShotTest, BadRectanglesAndNamesAreRefusedBeforeAnythingIsSent) {
    struct Case {
        std::string picName;
        int w, h, x, y;
        std::string message;
    };
    // A rectangle has to satisfy x + w <= 8 and y + h <= 6: 5 + 4 = 9 is too wide and 4 + 3 = 7
    // too high. With the width 2147483647 at x = 1 the sum would overflow a 32-bit int, so the
    // check must not add the two in that type. The names cover both kinds of slash, the two dot
    // entries, an empty name and a zero byte inside the name, kept by the explicit length 7.
    const Case cases[] = {
        {"ok.png", 0, 3, 0, 0, "the screenshot size 0x3 at (0, 0) is not positive"},
        {"ok.png", 4, -1, 0, 0, "is not positive"},
        {"ok.png", 4, 3, -1, 0, "the rectangle 4x3 at (-1, 0) is not inside the 8x6 screen"},
        {"ok.png", 4, 3, 0, -1, "is not inside the 8x6 screen"},
        {"ok.png", 4, 3, 5, 0, "is not inside the 8x6 screen"},
        {"ok.png", 4, 3, 0, 4, "is not inside the 8x6 screen"},
        {"ok.png", 9, 6, 0, 0, "is not inside the 8x6 screen"},
        {"ok.png", 2147483647, 1, 1, 0, "is not inside the 8x6 screen"},
        {"../escape.png", 4, 3, 0, 0, "picName \"../escape.png\" is not a plain file name"},
        {"sub/shot.png", 4, 3, 0, 0, "is not a plain file name"},
        {"sub\\shot.png", 4, 3, 0, 0, "is not a plain file name"},
        {"/tmp/shot.png", 4, 3, 0, 0, "is not a plain file name"},
        {"..", 4, 3, 0, 0, "is not a plain file name"},
        {".", 4, 3, 0, 0, "is not a plain file name"},
        {"", 4, 3, 0, 0, "is not a plain file name"},
        {std::string("a\0b.png", 7), 4, 3, 0, 0, "is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picName + " " + c.message);
        results.clear();
        Shoot(c.picName, "/upload", c.w, c.h, c.x, c.y);
        ASSERT_TRUE(Pump([&] { return !results.empty(); }));
        // A refusal is reported once and takes the place of the other three callbacks.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].starts_with("shotFail:")) << results[0];
        EXPECT_NE(results[0].find(c.message), std::string::npos) << results[0];
    }
    // A few more frames, so an upload started by mistake has a chance to show up before the counts
    // are taken.
    for (int i = 0; i < 5; ++i) Frame(0);
    EXPECT_EQ(FormCount(), 0u) << "nothing was uploaded";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "only shots/";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / "shots"), {}), 0) << "nothing written";
    EXPECT_EQ(LogCount("WWWUtils.UploadScreenShot: ", engine::LogType::Error), std::size(cases));
}

TEST_F(WWWScreenShotTest, TheShotIsTakenAtTheEndOfTheFrameItWasAskedIn) {
    // The colour tells which frame was captured: blue when drawnFrames() is 1, green for other
    // frames.
    engine::ScreenFrame::SetDrawFunction(
        [](engine::FrameBuffer& frame) { frame.SetPixel(0, 0, engine::ScreenFrame::drawnFrames() == 1 ? engine::Color::blue() : engine::Color::green()); });
    Shoot("first.png", "/upload", 1, 1, 0, 0);  // outside a frame: the next frame's end
    EXPECT_TRUE(results.empty()) << "nothing before the frame is drawn";
    Frame(0);
    // One frame is enough for the shot to be taken, saved and reported; the upload may take
    // longer.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], "shot:" + scratch.P("shots/first.png"));
    engine::Texture2D decoded(0, 0);
    ASSERT_TRUE(decoded.LoadImage(scratch.Read("shots/first.png")));
    EXPECT_EQ(decoded.pixels(), (std::vector<uint8_t>{0, 0, 255, 255})) << "the first frame's picture";
    // Lets the upload finish before the fixture stops the server.
    ASSERT_TRUE(Pump([&] { return Has("upload"); }));
}

}  // namespace
