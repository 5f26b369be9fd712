// Animator events on the virtual clock with a real Lua state: events at the start and end of a
// state, once per loop (twice when two loops pass in a frame), again on re-entry, the end of a
// state that is left, layer filters, and a script function that fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/AnimatorEventHandler.h"
#include "effects/EffectsComponentTypes.h"
#include "effects/ImageAnimation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "scripting/tests/ScriptingFixture.h"

namespace {

using engine::Animator;

// Fx.On appends each text to Fx.log, so a test can compare both which events fired and in what
// order. Fx.Boom puts its text into the error message, which lets a test find that failure in the
// logs.
const char* kMain = R"(
function Main() end
Fx = { log = {} }
function Fx.On(text) table.insert(Fx.log, text) end
function Fx.Boom(text) error("animator boom " .. text) end
)";

// Leaves `type` at its default, Msg. The default layer of -1 lets the event fire whichever layer
// plays the state.
MsgEvent Event(const std::string& function, const std::string& text, float time, int layer = -1,
               const std::string& name = "") {
    MsgEvent event;
    event.msgFunction = function;
    event.msgParams = text;
    event.normalizedTime = time;
    event.layer = layer;
    event.name = name;
    return event;
}

// Plays a state from inside one frame's updates (after the animator advanced), as game code
// would.
class Switcher : public engine::Behaviour {
public:
    std::string state;
    // The -1 means no switch: `frame_` counts up from 1 and cannot equal it.
    int atFrame = -1;

protected:
    void Update() override {
        // The count rises before the comparison, so `atFrame` = 4 switches in the fourth update.
        // The object must also carry an Animator, because the result is used without a null check.
        if (++frame_ == atFrame) GetComponent<Animator>()->Play(state);
    }

private:
    int frame_ = 0;
};

// Each test calls Make first, which fills `object`, `animator` and `data`, then On to add events,
// Frames to advance the clock and Fired to read the result. On dereferences `data`, which is null
// until Make has run.
class AnimatorEventHandlerTest : public ScriptingTest {
protected:
    void SetUp() override {
        ScriptingTest::SetUp();
        // The script is supplied before Lua starts, so the Fx table is there when a test adds its
        // events.
        Script("Main", kMain);
        StartLua();
    }

    // Layer "Body": Attack (1 s, once, the default), Walk (1 s, loops), Hit (0.5 s, once);
    // layer "Face": Blink (1 s, loops).
    std::shared_ptr<AnimatorEventHandler> Make() {
        auto controller = std::make_shared<engine::AnimatorController>("hero");
        // The order of this list gives the layer numbers that event filters use: Body is 0 and
        // Face is 1.
        controller->layers = {
            {"Body",
             {{"Attack", std::make_shared<engine::AnimationClip>("attack", 1.0f, false)},
              {"Walk", std::make_shared<engine::AnimationClip>("walk", 1.0f, true)},
              {"Hit", std::make_shared<engine::AnimationClip>("hit", 0.5f, false)}},
             0},
            {"Face", {{"Blink", std::make_shared<engine::AnimationClip>("blink", 1.0f, true)}}, 0},
        };
        object = engine::GameObject::Create("hero");
        animator = object->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(controller);
        auto handler = object->AddComponent<AnimatorEventHandler>();
        handler->animatorEventData = std::make_shared<AnimatorEventDatas>();
        // A plain pointer that owns nothing: it stays valid while the handler keeps this table.
        // Giving the handler another table would leave On writing to the old one.
        data = handler->animatorEventData.get();
        return handler;
    }
    // `state` is the full path, layer name and state name joined by a dot, as in "Body.Attack".
    // Play is given the short name "Attack" in these tests.
    void On(const std::string& state, float time, const std::string& text, int layer = -1,
            const std::string& function = "Fx.On") {
        data->AddEvent(Animator::StringToHash(state), Event(function, text, time, layer));
    }
    std::string Fired() { return Eval("table.concat(Fx.log, ',')").AsString(); }
    // At 0.25 s a step, a one-second state ends on its fourth frame. Quarters are exact in binary,
    // so positions such as 0.5 and 1.0 are reached without rounding error.
    void Frames(int n, double dt = 0.25) { engine::Engine::StepFrames(n, dt); }
    // The prefab's object; null when the prefab is refused when read or when made.
    static std::shared_ptr<engine::GameObject> Made(const std::string& json) {
        // The parse error text is dropped, so callers cannot tell a refusal while reading from one
        // while instantiating.
        std::string error;
        auto prefab = engine::Prefab::Parse("made.prefab", json, &error);
        return prefab ? prefab->Instantiate() : nullptr;
    }

    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<Animator> animator;
    AnimatorEventDatas* data = nullptr;
};

TEST_F(AnimatorEventHandlerTest, EventsAtTheStartAndTheEndOfAStatePlayingOnce) {
    Make();
    On("Body.Attack", 0, "start");
    On("Body.Attack", 1, "end");
    // The first frame moves Attack to 0.25. An event at 0 counts as passed only because the
    // remembered time begins at -0.000001 instead of 0.
    Frames(1);
    EXPECT_EQ(Fired(), "start") << "the recorded time starts below 0";
    Frames(2);
    EXPECT_EQ(Fired(), "start");
    Frames(1);  // 1.0: the end
    EXPECT_EQ(Fired(), "start,end");
    // These frames carry the clock to 2 s, a full second beyond the end, to show that time spent
    // after the end does not repeat the event.
    Frames(4);
    EXPECT_EQ(Fired(), "start,end") << "a state playing once fires each event once";
}

TEST_F(AnimatorEventHandlerTest, LoopingStateFiresOncePerLoopAndTwiceWhenTwoLoopsPass) {
    Make();
    animator->Play("Walk");
    On("Body.Walk", 0.5f, "half");
    Frames(3);  // 0.25, 0.5, 0.75
    EXPECT_EQ(Fired(), "half");
    Frames(1);  // 1.0
    EXPECT_EQ(Fired(), "half") << "not again in the same loop";
    Frames(4);  // up to 2.0: the second loop's half at 1.5
    EXPECT_EQ(Fired(), "half,half");
    // Positions 2.0 and 4.0 have the same fraction within a loop, so comparing fractions alone
    // would see no movement. Whole loops have to count for both events to fire.
    Frames(1, 2.0);  // 2.0 -> 4.0: 2.5 and 3.5 in one frame
    EXPECT_EQ(Fired(), "half,half,half,half");
}

TEST_F(AnimatorEventHandlerTest, ReenteringAStateFromItsStartFiresItsEventsAgain) {
    Make();
    On("Body.Attack", 0.5f, "mid");
    Frames(3);
    EXPECT_EQ(Fired(), "mid");
    // Attack is already the current state, so its name hash does not change. Only the position
    // falling from 0.75 to 0.25 reveals a new run, and the next frame then passes 0.5 again.
    animator->Play("Attack");
    Frames(1);  // 0.25, below the recorded 0.75: a new run
    EXPECT_EQ(Fired(), "mid");
    Frames(1);
    EXPECT_EQ(Fired(), "mid,mid");
}

// The bool is the value given to set_IsUpdateEventInStateEndFrame, so the same scene runs with the
// setting off and on.
class LeavingAState : public AnimatorEventHandlerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingAState, FinishesItsEventsOnlyWhenAsked) {
    const bool finish = GetParam();
    auto handler = Make();
    handler->set_IsUpdateEventInStateEndFrame(finish);
    auto switcher = object->AddComponent<Switcher>();
    switcher->state = "Hit";
    switcher->atFrame = 4;
    // 0.9 lies between the last position seen in Attack, 0.75, and the 1.0 it reaches in the frame
    // of the switch. No ordinary frame of Attack passes it, so it fires only if the handler
    // finishes the state it left.
    On("Body.Attack", 0.9f, "late");
    On("Body.Hit", 0, "hit");
    Frames(5);
    // Frame 4 switches before the animator moves Hit on: the whole frame (0.75 -> 1.0 of
    // Attack) was spent in the old state.
    EXPECT_EQ(Fired(), finish ? "late,hit" : "hit");
    EXPECT_EQ(handler->IsUpdateEventInStateEndFrame(), finish);
}

INSTANTIATE_TEST_SUITE_P(Both, LeavingAState, ::testing::Bool());

TEST_F(AnimatorEventHandlerTest, EventsOfAnotherLayerDoNotFire) {
    Make();
    On("Body.Attack", 0.25f, "body", 0);
    // Body plays on layer 0, so this filter for layer 1 can never match, although the state and
    // the time do.
    On("Body.Attack", 0.25f, "wrong layer", 1);
    On("Face.Blink", 0.25f, "face", 1);
    On("Face.Blink", 0.25f, "any", -1);
    // One frame brings both layers to exactly 0.25, which shows that an event fires when its time
    // is reached, not only once it is exceeded.
    Frames(1);
    EXPECT_EQ(Fired(), "body,face,any");
}

TEST_F(AnimatorEventHandlerTest, AFailingScriptFunctionIsLoggedAndTheAnimationGoesOn) {
    Make();
    On("Body.Walk", 0.25f, "first", -1, "Fx.Boom");
    On("Body.Walk", 0.5f, "second");
    // kMain defines no Fx.Nothing. This event shares its time with "second", so a missing function
    // must not disturb its neighbour.
    On("Body.Walk", 0.5f, "missing", -1, "Fx.Nothing");
    animator->Play("Walk");
    // Six frames take Walk to 1.5, so the event at 0.25 is passed at 0.25 and 1.25, and those at
    // 0.5 are passed at 0.5 and 1.5. Each therefore comes due twice.
    Frames(6);
    // Either log type is accepted for the script error, and more than one entry per failure is
    // allowed. Two is the least that two failing calls can leave.
    EXPECT_GE(CountLogs(engine::LogType::Error, "animator boom first") +
                  CountLogs(engine::LogType::Exception, "animator boom first"),
              2)
        << AllLogs();
    EXPECT_EQ(Fired(), "second,second") << "later events and loops still fire";
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
}

TEST_F(AnimatorEventHandlerTest, WithoutAnAnimatorOrLuaNothingHappens) {
    // This object has no Animator and is given no event table, so the frames below run the handler
    // without either.
    auto lonely = engine::GameObject::Create("lonely")->AddComponent<AnimatorEventHandler>();
    Frames(2);
    ASSERT_NE(lonely->animatorEventData, nullptr) << "created empty at start";
    Make();
    On("Body.Attack", 0.25f, "x");
    // Lua closes after the event is added but before any frame runs, so the event at 0.25 comes
    // due with no script state to call.
    GameLogic::LuaManager::Existing()->Close();
    Frames(2);
    EXPECT_EQ(CountLogs(engine::LogType::Error), 0) << AllLogs();
}

TEST_F(AnimatorEventHandlerTest, APrefabConfiguresTheAnimatorItsEventsAndAnImageAnimation) {
    // The component types are registered before the prefab is used, so that names such as
    // "ImageAnimation" in the JSON can be resolved.
    Corvane::RegisterEffectsComponentTypes();
    // Enumerations are given here as numbers: `loopType` 2 is read back below as PingPong and
    // `endMode` 3 as DisplayFirstFrame.
    const char* json = R"({"name": "badge", "components": [
        {"type": "Image"},
        {"type": "ImageAnimation", "fields": {"FPS": 12, "loopType": 2, "endMode": 3, "autoPlay": true}},
        {"type": "Animator", "fields": {"controller": {"layers": [{"name": "Badge",
            "states": [{"name": "Shine", "length": 1, "loop": true}]}]}}},
        {"type": "AnimatorEventHandler", "fields": {"isUpdateEventInStateEndFrame": true, "events": [
            {"state": "Badge.Shine", "normalizedTime": 0.5, "msgFunction": "Fx.On", "msgParams": "shine"}]}}]})";
    std::string error;
    auto prefab = engine::Prefab::Parse("badge.prefab", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto badge = prefab->Instantiate();
    ASSERT_NE(badge, nullptr) << AllLogs();
    auto frames = badge->GetComponent<Corvane::ImageAnimation>();
    EXPECT_EQ(frames->frameAnimation.FPS, 12);
    EXPECT_EQ(frames->frameAnimation.loopType, Corvane::LoopType::PingPong);
    EXPECT_EQ(frames->endMode, Corvane::EndMode::DisplayFirstFrame);
    EXPECT_TRUE(frames->autoPlay);
    EXPECT_TRUE(badge->GetComponent<AnimatorEventHandler>()->IsUpdateEventInStateEndFrame());
    Frames(6);  // 1.5 loops: the event at 0.5 fired in the first and the second loop
    EXPECT_EQ(Fired(), "shine,shine");

    // In order: an event without a function, one without a state, a type number outside the
    // enumeration, and a single object where a list is expected.
    const char* badEvents[] = {
        R"([{"state": "Badge.Shine"}])",
        R"([{"msgFunction": "Fx.On"}])",
        R"([{"state": "Badge.Shine", "msgFunction": "Fx.On", "type": 7}])",
        R"({"state": "Badge.Shine"})",
    };
    for (const char* events : badEvents) {
        const std::string text = std::string(R"({"name": "b", "components": [{"type": "AnimatorEventHandler",
            "fields": {"events": )") + events + "}}]}";
        auto bad = engine::Prefab::Parse("b.prefab", text, &error);
        // The text itself is well-formed, so parsing succeeds. The bad events are refused only
        // when the component is made, and the whole object is then refused with it.
        ASSERT_NE(bad, nullptr) << error;
        EXPECT_EQ(bad->Instantiate(), nullptr) << events;
    }
}

TEST_F(AnimatorEventHandlerTest, PrefabsNameEnumerationValuesAndTheClockSettings) {
    Corvane::RegisterEffectsComponentTypes();
    // The same settings by name instead of number. The second event still uses a number, type 0
    // for Effect, so both spellings are covered in one list.
    const char* json = R"({"name": "badge", "components": [
        {"type": "Image"},
        {"type": "ImageAnimation", "fields": {"loopType": "PingPong", "playOrder": "Backwards", "endMode": "Hide"}},
        {"type": "AnimatorEventHandler", "fields": {"events": [
            {"state": "Badge.Shine", "normalizedTime": 0.5, "msgFunction": "Fx.On", "type": "CameraShake"},
            {"state": "Badge.Shine", "normalizedTime": 0.75, "msgFunction": "Fx.On", "type": 0, "layer": 1}]}}]})";
    auto badge = Made(json);
    ASSERT_NE(badge, nullptr) << AllLogs();
    auto frames = badge->GetComponent<Corvane::ImageAnimation>();
    EXPECT_EQ(frames->frameAnimation.loopType, Corvane::LoopType::PingPong);
    EXPECT_EQ(frames->frameAnimation.playOrder, Corvane::PlayOrder::Backwards);
    EXPECT_EQ(frames->endMode, Corvane::EndMode::Hide);
    // The list belongs to the handler's table, so this pointer is good only while `badge` keeps
    // the handler alive.
    const auto* events = badge->GetComponent<AnimatorEventHandler>()->animatorEventData->GetEventList(
        Animator::StringToHash("Badge.Shine"));
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].type, AnimatorEventType::CameraShake);
    EXPECT_EQ((*events)[0].layer, -1) << "every layer unless given";
    EXPECT_EQ((*events)[1].type, AnimatorEventType::Effect);
    EXPECT_EQ((*events)[1].layer, 1);

    const char* badFields[] = {
        R"("ImageAnimation", "fields": {"loopType": "Bounce"})",
        R"("ImageAnimation", "fields": {"playOrder": 2})",
        R"("AnimatorEventHandler", "fields": {"events": [{"state": 1, "msgFunction": "Fx.On", "type": "Shake"}]})",
    };
    for (const char* fields : badFields) {
        // An Image comes first in each case, as in the valid prefabs above, so its absence cannot
        // be what causes the refusal.
        const std::string text = std::string(R"({"name": "b", "components": [{"type": "Image"}, {"type": )") + fields + "}]}";
        EXPECT_EQ(Made(text), nullptr) << fields;
    }
}

// Works on a bare table without engine or Lua. The keys 7, 8 and 9 are arbitrary numbers in place
// of real state hashes.
TEST(AnimatorEventDatasTest, TableOperations) {
    AnimatorEventDatas table;
    const MsgEvent a = Event("Fx.On", "a", 0.5f);
    const MsgEvent b = Event("Fx.On", "a", 0.5f, 1);
    EXPECT_FALSE(table.HasEventStateHash(7));
    EXPECT_EQ(table.GetEventList(7), nullptr);
    // With a layer, the result is an optional list instead of a pointer, and an unknown hash gives
    // none instead of an empty list.
    EXPECT_FALSE(table.GetEventList(7, 0).has_value());
    table.MakeSureEventList(7);
    // The repeated call must leave the existing entry alone, so the table still holds one key.
    table.MakeSureEventList(7);
    EXPECT_EQ(table.m_animatorEventData.size(), 1u);
    EXPECT_TRUE(table.AddEvent(7, a));
    EXPECT_TRUE(table.AddEvent(7, b));
    EXPECT_TRUE(table.AddEvent(8, a));
    EXPECT_EQ(table.GetEventList(7)->size(), 2u);
    EXPECT_EQ(table.GetEventList(7, 0)->size(), 1u) << "layer 0 sees the every-layer event only";
    EXPECT_EQ(table.GetEventList(7, 1)->size(), 2u);
    MsgEvent near = a;
    // Only 0.0001 away from `a`, yet it must count as a different event, both in IsEquals and when
    // RemoveEvent looks for a match.
    near.normalizedTime = 0.5001f;
    EXPECT_FALSE(a.IsEquals(near));
    EXPECT_FALSE(table.RemoveEvent(7, near));
    // `a` and `b` differ only in their layer, so removal has to compare the layer to find the
    // right one.
    EXPECT_TRUE(table.RemoveEvent(7, b));
    EXPECT_FALSE(table.RemoveEvent(9, a));
    table.Remove(8);
    EXPECT_FALSE(table.HasEventStateHash(8));
}

// Uses the fixture for its log capture, not for its animator: the table is a local one and Make is
// not called.
TEST_F(AnimatorEventHandlerTest, RemoveSameEventsKeepsTheFirstOfEachAndLogsTheRest) {
    AnimatorEventDatas table;
    const MsgEvent a = Event("Fx.On", "", 0.5f, -1, "swing");
    // Shares everything with `a` except the text, so it must survive. Comparing only the fields
    // printed in the log line would wrongly drop it.
    const MsgEvent other = Event("Fx.On", "other", 0.5f, -1, "swing");
    table.AddEvent(3, a);
    table.AddEvent(3, other);
    table.AddEvent(3, a);
    table.AddEvent(3, a);
    // The list a, other, a, a shrinks to a, other: the two later copies go, with one log line
    // each, and the order is kept. The result is true because something was removed, and a second
    // pass returns false.
    EXPECT_TRUE(table.RemoveSameEvents());
    ASSERT_EQ(table.GetEventList(3)->size(), 2u);
    EXPECT_EQ((*table.GetEventList(3))[1].msgParams, "other");
    EXPECT_EQ(CountLogs(engine::LogType::Log, "removesameevents: key=3 type=Msg name=swing time=0.5 layer=-1"), 2);
    EXPECT_FALSE(table.RemoveSameEvents());
}

}  // namespace
