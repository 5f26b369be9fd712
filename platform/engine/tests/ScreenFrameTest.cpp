/*
 * Checks how a step of the engine ends in a drawn frame and how textures copy pixels out of one.
 * The fixture fixes the screen at 4x3, the tests choose a clear colour or a draw function, and
 * Engine::Step(0) then produces the frame that ScreenFrame::Current() returns. The copying tests
 * need no step: they build a FrameBuffer by hand and read rectangles of it into textures. Row
 * order matters there, because coordinates count from the bottom while the stored bytes begin with
 * the top row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScreenFrame.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/tests/EngineTestSupport.h"

namespace engine {
namespace {

class Host : public Behaviour {};

class ScreenFrameTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Unequal sides let a test notice swapped axes, and 4 * 3 gives the 12 pixels that the
        // expected images below are built from.
        Screen::SetResolution(4, 3);
    }
};

// Builds the expected bytes of a one-colour image: pixel holds the bytes of a single pixel, so
// three RGB bytes repeated 12 times make the 36 bytes of a 4x3 frame.
std::vector<uint8_t> Repeat(std::vector<uint8_t> pixel, int count) {
    std::vector<uint8_t> all;
    for (int i = 0; i < count; ++i) all.insert(all.end(), pixel.begin(), pixel.end());
    return all;
}

TEST_F(ScreenFrameTest, NothingIsDrawnBeforeTheFirstFrameEnds) {
    EXPECT_EQ(ScreenFrame::Current().width(), 0);
    EXPECT_EQ(ScreenFrame::drawnFrames(), 0);
    Engine::Step(0);
    EXPECT_EQ(ScreenFrame::drawnFrames(), 1);
    EXPECT_EQ(ScreenFrame::Current().width(), 4);
    EXPECT_EQ(ScreenFrame::Current().height(), 3);
}

TEST_F(ScreenFrameTest, TheFrameIsTheScreenInTheClearColourOfItsOwnEnd) {
    ScreenFrame::set_clearColor(Color::red());
    Engine::Step(0);
    ScreenFrame::set_clearColor(Color::blue());  // after the frame: the next frame's colour
    // The finished frame must keep its size as well as its colour: it still has 12 red pixels
    // after the screen shrinks, and the next step gives 2 * 2 = 4 blue ones.
    Screen::SetResolution(2, 2);
    EXPECT_EQ(ScreenFrame::Current().pixels(), Repeat({255, 0, 0}, 12));
    Engine::Step(0);
    EXPECT_EQ(ScreenFrame::Current().pixels(), Repeat({0, 0, 255}, 4));
}

TEST_F(ScreenFrameTest, TheDrawFunctionRunsAfterLateUpdateAndBeforeEndOfFrameRoutines) {
    std::vector<std::string> order;
    Engine::AddFrameHook(FrameStage::LateUpdate, [&] { order.push_back("late"); });
    ScreenFrame::set_clearColor(Color::green());
    ScreenFrame::SetDrawFunction([&](FrameBuffer& frame) {
        order.push_back("draw");
        EXPECT_EQ(frame.width(), 4);
        EXPECT_EQ(frame.GetPixel(3, 2), Color::green()) << "cleared before drawing";
        frame.SetPixel(0, 0, Color::white());
    });
    auto host = GameObject::Create("host")->AddComponent<Host>();
    Color seen;
    // The references are passed as parameters and not captured, because the lambda object is a
    // temporary that dies with this statement while the coroutine resumes later, during the step.
    // Captures would then be read through a dead closure; order and seen themselves outlive the
    // step.
    host->StartCoroutine([](std::vector<std::string>& order, Color& seen) -> Routine {
        co_await EndOfFrame{};
        order.push_back("end");
        seen = ScreenFrame::Current().GetPixel(0, 0);
    }(order, seen));
    Engine::Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "draw", "end"}));
    EXPECT_EQ(seen, Color::white()) << "the routine reads the frame just drawn";
}

TEST_F(ScreenFrameTest, AFailingOrResizingDrawFunctionLeavesTheClearedFrame) {
    struct Case {
        const char* name;
        ScreenFrame::DrawFunction draw;
        const char* log;
    };
    const Case cases[] = {
        {"throws", [](FrameBuffer& f) { f.SetPixel(0, 0, Color::white()); throw std::runtime_error("boom"); },
         "drawing the frame failed: boom"},
        {"resizes", [](FrameBuffer& f) { f.Reset(1, 1, Color::white()); }, "resized the frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFrame::SetDrawFunction(c.draw);
        Engine::Step(0);
        // Each case searches for its own text, so the count of 1 holds whether or not the previous
        // case's error is still in the log.
        EXPECT_EQ(CountLogs(LogType::Error, c.log), 1) << AllLogs();
        // The throwing case had already painted (0, 0) white, so an all-black frame shows that
        // partial drawing is discarded too. After the resizing case the frame is back at 12 pixels
        // instead of 1.
        EXPECT_EQ(ScreenFrame::Current().pixels(), Repeat({0, 0, 0}, 12));
    }
}

// A 4x3 frame with a marked corner pixel in each corner (screen coordinates, origin bottom-left).
FrameBuffer MarkedFrame() {
    FrameBuffer frame(4, 3, Color::black());
    frame.SetPixel(0, 0, Color(1, 0, 0));  // bottom-left red
    frame.SetPixel(3, 0, Color(0, 1, 0));  // bottom-right green
    frame.SetPixel(0, 2, Color(0, 0, 1));  // top-left blue
    frame.SetPixel(3, 2, Color(1, 1, 1));  // top-right white
    return frame;
}

TEST_F(ScreenFrameTest, ReadPixelsKeepsTheImageUpright) {
    const FrameBuffer frame = MarkedFrame();
    // The top row is y = 2, which starts with the blue pixel (0, 0, 255). Had the bottom row come
    // first, byte 0 would be the 255 of the red corner.
    EXPECT_EQ(frame.RowFromTop(0)[0], 0);
    EXPECT_EQ(frame.RowFromTop(0)[2], 255) << "the top row is stored first";

    Texture2D whole(4, 3, TextureFormat::RGB24);
    ASSERT_TRUE(whole.ReadPixels(frame, 0, 0, 4, 3, 0, 0));
    EXPECT_EQ(whole.pixels(), frame.pixels()) << "same storage order as the frame";

    // The bottom-right 2x2 of the frame into the top-left of an RGBA texture.
    Texture2D part(3, 3, TextureFormat::RGBA32);
    // The source covers columns 2 to 3 and rows 0 to 1. Destination (0, 1) puts frame row 0 at
    // texture y = 1 and frame row 1 at y = 2. Copied pixels get alpha 255, while pixels outside
    // the rectangle keep four zero bytes.
    ASSERT_TRUE(part.ReadPixels(frame, 2, 0, 2, 2, 0, 1));
    const std::vector<uint8_t> expected = {
        0, 0, 0, 255, 0, 0, 0, 255,   0, 0, 0, 0,  // texture row y = 2 (top): frame row 1
        0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0,  // y = 1: frame row 0, green at the right
        0, 0, 0, 0,   0, 0, 0, 0,     0, 0, 0, 0,  // y = 0: untouched
    };
    EXPECT_EQ(part.pixels(), expected);
}

TEST_F(ScreenFrameTest, ReadPixelsRefusesRectanglesThatDoNotFit) {
    struct Case {
        int x, y, width, height, destX, destY;
        const char* log;
    };
    // The first eight rows fail against the frame, the last four against the texture. In {3, 0, 2,
    // 2} the rectangle needs column 4, but the last one is 3. The INT_MAX rows make a sum such as
    // x + width overflow, so the range check has to work without relying on that sum.
    const Case cases[] = {
        {-1, 0, 2, 2, 0, 0, "not inside the 4x3 frame"},
        {0, -1, 2, 2, 0, 0, "not inside"},
        {3, 0, 2, 2, 0, 0, "not inside"},
        {0, 2, 2, 2, 0, 0, "not inside"},
        {0, 0, 0, 2, 0, 0, "not inside"},
        {0, 0, 2, -2, 0, 0, "not inside"},
        {1, 1, INT_MAX, INT_MAX, 0, 0, "not inside"},
        {INT_MAX, 0, 1, 1, 0, 0, "not inside"},
        {0, 0, 2, 2, 1, 0, "does not fit the 2x2 texture"},
        {0, 0, 2, 2, 0, -1, "does not fit"},
        {0, 0, 3, 1, 0, 0, "does not fit"},
        {0, 0, 1, 1, INT_MAX, 0, "does not fit"},
    };
    const FrameBuffer frame = MarkedFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + " -> " + std::to_string(c.destX) + "," + std::to_string(c.destY));
        Texture2D texture(2, 2, TextureFormat::RGB24);
        // Several cases share a log text, so the count is taken before the call and must grow by
        // exactly one.
        const int before = CountLogs(LogType::Error, c.log);
        EXPECT_FALSE(texture.ReadPixels(frame, c.x, c.y, c.width, c.height, c.destX, c.destY));
        EXPECT_EQ(CountLogs(LogType::Error, c.log), before + 1) << AllLogs();
        EXPECT_EQ(texture.pixels(), std::vector<uint8_t>(12, 0)) << "unchanged";
    }
}

TEST_F(ScreenFrameTest, ACapturedTextureAppliesAndEncodesAsPng) {
    Texture2D texture(4, 3, TextureFormat::RGB24);
    ASSERT_TRUE(texture.ReadPixels(MarkedFrame(), 0, 0, 4, 3, 0, 0));
    EXPECT_EQ(texture.updateCount(), 0);
    texture.Apply();
    EXPECT_EQ(texture.updateCount(), 1);
    const std::string png = texture.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    Texture2D decoded(0, 0);
    ASSERT_TRUE(decoded.LoadImage(png));
    EXPECT_EQ(decoded.width(), 4);
    EXPECT_EQ(decoded.height(), 3);
    // Decoded as RGBA: the top-right pixel (last of the first row) is white, the bottom-left red.
    EXPECT_EQ(std::vector<uint8_t>(decoded.pixels().begin() + 12, decoded.pixels().begin() + 16),
              (std::vector<uint8_t>{255, 255, 255, 255}));
    // With four bytes per pixel, the top-right pixel starts at 3 * 4 = 12 and the bottom-left one
    // at 2 rows * 4 pixels * 4 = 32.
    EXPECT_EQ(std::vector<uint8_t>(decoded.pixels().begin() + 32, decoded.pixels().begin() + 36),
              (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(ScreenFrameTest, ChannelsBecomeRoundedClampedBytes) {
    // 0.5 * 255 is 127.5, which must round to 128 where truncation would give 127. NaN has its own
    // case because ordered comparisons with it are false, so a clamp built on them may let it
    // through to the integer conversion.
    const std::pair<float, uint8_t> cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {-3.0f, 0}, {7.0f, 255},
                                               {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [channel, byte] : cases) EXPECT_EQ(FrameBuffer::ToByte(channel), byte) << channel;
}

}  // namespace
}  // namespace engine
