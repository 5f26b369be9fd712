// Effects driven from a real Lua state through their bindings: a script handler that fails is
// logged and the effect goes on (a looper keeps its repeats, a sprite display still ends on its
// first frame and plays again).
#include <gtest/gtest.h>

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/Engine.h"
#include "scripting/BindingRegistry.h"
#include "scripting/tests/ScriptingFixture.h"

namespace {

// Three looper calls 0.05 s apart and two sprites at 20 FPS run side by side. Each handler raises
// its counter before it calls error, so a failing call is still counted. Probe is a global so that
// the test can read it through Eval.
const char* kMain = R"(
Probe = { calls = 0, done = 0 }
function Main()
  ActionSequenceSystem.Looper(0.05, 3, true, function(n)
    Probe.calls = Probe.calls + 1
    if n == 0 then error("looper boom") end
  end)
  local flame = GameObject.New("flame")
  flame:AddComponent("SpriteRenderer")
  local frames = flame:AddComponent("SpriteRendererAnimation")
  local clip = SpriteAnimationClip.New("flame")
  clip:SetSprites(0, {SpriteAnimationClip.New("g0"), SpriteAnimationClip.New("g1")})
  frames.clips = clip
  frames.frameAnimation.FPS = 20
  frames.endMode = EndMode.DisplayFirstFrame
  frames.onComplete = function()
    Probe.done = Probe.done + 1
    error("completion boom")
  end
  frames:Play()
  Probe.frames = frames
end
)";

class ScriptHandlersTest : public ScriptingTest {
protected:
    // The registrar and the script source both go in before StartLua, so the bindings Main calls
    // are registered by the time the state starts.
    void SetUp() override {
        ScriptingTest::SetUp();
        GameLogic::BindingRegistry::AddRegistrar("effects", &Corvane::RegisterEffectsLibrary);
        Script("Main", kMain);
        StartLua();
    }
    // The registrar is added after the base set-up and outlasts the base teardown, so it is still
    // there while the base shuts down.
    void TearDown() override {
        ScriptingTest::TearDown();
        GameLogic::BindingRegistry::RemoveRegistrar("effects");
    }
    int Failures(const std::string& text) {
        return CountLogs(engine::LogType::Error, text) + CountLogs(engine::LogType::Exception, text);
    }
};

TEST_F(ScriptHandlersTest, AFailingHandlerIsLoggedAndTheEffectGoesOn) {
    ASSERT_EQ(Eval("Probe.calls").AsInt(-1), 0) << AllLogs();
    // 20 frames of 0.02 s make 0.4 s, well past the 0.15 s of the looper and the 0.1 s of the two
    // sprites. Exactly 3 calls therefore also shows that the looper stops.
    engine::Engine::StepFrames(20, 0.02);
    EXPECT_GE(Failures("looper boom"), 1) << AllLogs();
    EXPECT_EQ(Eval("Probe.calls").AsInt(), 3) << "the looper kept its repeats";
    EXPECT_GE(Failures("completion boom"), 1) << AllLogs();
    EXPECT_EQ(Eval("Probe.done").AsInt(), 1);
    EXPECT_EQ(Eval("Probe.frames.isPlaying").AsBool(true), false);
    EXPECT_EQ(Eval("Probe.frames.spriteRenderer.sprite.name").AsString(), "g0") << "ended on its first frame";
    EXPECT_EQ(Eval("(function() Probe.frames:Play() return Probe.frames.isPlaying end)()").AsBool(), true);
}

}  // namespace
