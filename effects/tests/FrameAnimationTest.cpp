// The frame clock: orders of frames for each loop type and direction, clamped ranges, several
// frames in one tick, and a receiver that restarts the clock when it completes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/tests/CoreTestFixture.h"
#include "effects/FrameAnimation.h"
#include "effects/IFrameUpdater.h"

namespace {

using Corvane::FrameAnimation;
using Corvane::LoopType;
using Corvane::PlayOrder;

// The receiver the clock reports to. It keeps the frames in the order shown and counts
// completions, and a test can hook into completion to act on the clock from inside its own update.
struct Recorder : Corvane::IFrameUpdater {
    void OnFrame(int frame) override { frames.push_back(frame); }
    void OnComplete() override {
        ++completions;
        // The hook is empty unless a test sets it, and calling an empty std::function would throw.
        if (onComplete) onComplete();
    }
    std::vector<int> frames;
    int completions = 0;
    std::function<void()> onComplete;
};

class FrameAnimationTest : public marlin::testing::CoreTest {
protected:
    // At 4 frames per second: a first tick of 0.375 s shows one frame and leaves 0.125 s, so
    // every following 0.25 s tick shows exactly one more.
    void Tick(int ticks) {
        // The short first run-up is used once; a case that restarts the clock has to set the flag
        // again or its first tick would fall on the exact period and show nothing.
        for (int i = 0; i < ticks; ++i) clock.UpdateFrame(first ? 0.375f : 0.25f), first = false;
    }
    void SetUp() override {
        CoreTest::SetUp();
        clock.FPS = 4;
        // The clock keeps a plain pointer to the recorder, which lives in the same fixture.
        clock.iFrameUpdater = &recorder;
    }

    FrameAnimation clock;
    Recorder recorder;
    bool first = true;
};

TEST_F(FrameAnimationTest, FrameOrdersOfEachLoopTypeAndDirection) {
    struct Case {
        LoopType loop;
        PlayOrder order;
        int length;
        int ticks;
        std::vector<int> frames;
        int completions;
    };
    // Ping-pong turns at each end without showing the end frame twice: 3 is followed by 2, and 0
    // by 1. Once shows its three frames in three ticks, completes in the fourth and ignores the
    // fifth.
    const Case cases[] = {
        {LoopType::PingPong, PlayOrder::Forward, 4, 8, {0, 1, 2, 3, 2, 1, 0, 1}, 0},
        {LoopType::PingPong, PlayOrder::Backwards, 3, 6, {2, 1, 0, 1, 2, 1}, 0},
        {LoopType::Once, PlayOrder::Backwards, 3, 5, {2, 1, 0}, 1},
        {LoopType::Once, PlayOrder::Forward, 3, 5, {0, 1, 2}, 1},
        {LoopType::Loop, PlayOrder::Forward, 3, 7, {0, 1, 2, 0, 1, 2, 0}, 0},
        {LoopType::Loop, PlayOrder::Backwards, 3, 5, {2, 1, 0, 2, 1}, 0},
        // One frame of ping-pong stays on that frame instead of stepping outside the clip.
        {LoopType::PingPong, PlayOrder::Forward, 1, 4, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        // Assigns into the same object, so the clock's pointer to it stays valid.
        recorder = Recorder{};
        first = true;
        clock.loopType = c.loop;
        clock.playOrder = c.order;
        clock.nLength = c.length;
        clock.Play();
        Tick(c.ticks);
        EXPECT_EQ(recorder.frames, c.frames) << static_cast<int>(c.loop) << "/" << static_cast<int>(c.order);
        EXPECT_EQ(recorder.completions, c.completions);
        // Of the three loop types just Once completes, and completing is what ends play here.
        EXPECT_EQ(clock.isPlaying(), c.completions == 0);
    }
}

TEST_F(FrameAnimationTest, FirstFrameComesAfterOneWholePeriod) {
    clock.nLength = 3;
    clock.Play();
    clock.UpdateFrame(0.25f);  // exactly one period: not yet
    EXPECT_TRUE(recorder.frames.empty());
    // The total is now 0.26 s. A frame needs more than a full period of 0.25 s, not exactly one.
    clock.UpdateFrame(0.01f);
    EXPECT_EQ(recorder.frames, std::vector<int>({0}));
}

TEST_F(FrameAnimationTest, ALongTickShowsEveryFrameThatFellDueAndKeepsTheRest) {
    clock.FPS = 10;
    clock.loopType = LoopType::Loop;
    clock.nLength = 5;
    clock.Play();
    // The period is 0.1 s: three frames fall due and 0.05 s is carried over.
    clock.UpdateFrame(0.35f);
    EXPECT_EQ(recorder.frames, std::vector<int>({0, 1, 2}));
    EXPECT_NEAR(clock.time, 0.05f, 1e-5);
    // The current frame is the one to be shown next, not the last one shown, which was 2.
    EXPECT_EQ(clock.nCurFrame(), 3);
}

// Both ends of a range are shown, and a begin above the end plays backwards. A range that leaves
// the clip is refused rather than cut: with a length of 4 the last valid frame is 3, so 2..5 does
// not play at all.
TEST_F(FrameAnimationTest, ClampedRanges) {
    struct Case {
        int length, begin, end;
        std::vector<int> frames;
        bool plays;
    };
    const Case cases[] = {
        {5, 1, 3, {1, 2, 3}, true},
        {5, 3, 1, {3, 2, 1}, true},
        {5, 2, 2, {2}, true},
        {4, 2, 5, {}, false},
        {4, -1, 2, {}, false},
    };
    for (const auto& c : cases) {
        recorder = Recorder{};
        first = true;
        clock.nLength = c.length;
        clock.PlayClamp(c.begin, c.end);
        EXPECT_EQ(clock.isPlaying(), c.plays) << c.begin << ".." << c.end;
        Tick(6);
        EXPECT_EQ(recorder.frames, c.frames) << c.begin << ".." << c.end;
        // A valid range completes once, while a refused one reports no completion.
        EXPECT_EQ(recorder.completions, c.plays ? 1 : 0);
    }
    // One message for each of the two refused ranges.
    EXPECT_EQ(CountLogs(engine::LogType::Error, "beginFrame or endFrame Error!!!"), 2);
    clock.nLength = 0;
    clock.PlayClamp(0, 0);
    // An empty clip has a message of its own; the count of range errors is not involved.
    EXPECT_EQ(CountLogs(engine::LogType::Error, "nLength <= 0"), 1);
    EXPECT_FALSE(clock.isPlaying());
}

TEST_F(FrameAnimationTest, NoFramesNeverPlaysAndZeroFpsMeansThirty) {
    clock.nLength = 0;
    clock.Play();
    EXPECT_FALSE(clock.isPlaying());
    clock.nLength = 2;
    clock.FPS = 0;
    clock.Play();
    // At 30 frames per second a period is about 0.033 s, so 0.05 s shows one frame. The
    // replacement value is also written back to the field.
    clock.UpdateFrame(0.05f);
    EXPECT_EQ(clock.FPS, 30);
    EXPECT_EQ(recorder.frames, std::vector<int>({0}));
}

TEST_F(FrameAnimationTest, AReceiverRestartingOnCompletionStartsAFreshRun) {
    clock.nLength = 2;
    // Play is called from inside UpdateFrame, while the clock still has periods of the old run to
    // work off.
    recorder.onComplete = [this] { clock.Play(); };
    clock.Play();
    // 1.3 / 0.25 gives five whole periods. Two show frames, the third completes and restarts, and
    // the time left over is dropped instead of being spent on the new run.
    clock.UpdateFrame(1.3f);  // five periods due: 0, 1, complete and restart
    EXPECT_EQ(recorder.frames, std::vector<int>({0, 1}));
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_TRUE(clock.isPlaying());
    EXPECT_EQ(clock.time, 0) << "the new run keeps its own time";
    clock.UpdateFrame(0.3f);
    EXPECT_EQ(recorder.frames, std::vector<int>({0, 1, 0}));
}

}  // namespace
