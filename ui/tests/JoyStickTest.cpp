// The joystick: dead zone, circle limit, handler calls per frame and at begin and end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/JoyStick.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector3;

class JoyStickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        stickObject = GameObject::Create("stick");
        auto base = GameObject::Create("base");
        RectTransform::Ensure(base.get())->set_sizeDelta({200, 200});
        knob = GameObject::Create("knob");
        knob->transform()->SetParent(base->transform(), false);
        RectTransform::Ensure(knob.get());
        // The object is inactive while the component is added, so the stick starts up on
        // activation with its base and knob already set.
        stickObject->SetActive(false);
        stick = stickObject->AddComponent<JoyStick>();
        stick->viewPivot = base;
        stick->pot = knob;
        stickObject->SetActive(true);
    }
    void TearDown() override { engine::Engine::Reset(); }
    // Places the knob by hand and then reports a drag. The event is a default one without a
    // position, so the stick must take its offset from the knob and not from the pointer.
    void KnobAt(float x, float y) {
        RectTransform::Ensure(knob.get())->set_anchoredPosition({x, y});
        stick->OnDrag(event);
    }
    std::shared_ptr<GameObject> stickObject, knob;
    std::shared_ptr<JoyStick> stick;
    engine::PointerEventData event;
};

TEST_F(JoyStickTest, DeadZoneAndDirection) {
    // Half the base's width of 200.
    EXPECT_FLOAT_EQ(stick->radius, 100);
    struct Row {
        float x, y;
        Vector3 dir;
    };
    // The dead zone works on each axis by itself: 0.5 beside 30 counts as 0, which gives straight
    // up, and 0.5 with 0.99 gives no direction. A value of exactly 1 already counts. The rest is
    // scaled to length 1, so (30, 40) with length 50 becomes (0.6, 0.8).
    const Row rows[] = {{0.5f, 30, {0, 1, 0}}, {0.5f, 0.99f, {0, 0, 0}}, {-30, 0, {-1, 0, 0}}, {30, 40, {0.6f, 0.8f, 0}},
                        {1, -1, {0.70710678f, -0.70710678f, 0}}};
    for (const Row& r : rows) {
        KnobAt(r.x, r.y);
        const Vector3 d = JoyStick::Direction(stick->offset);
        EXPECT_NEAR(d.x, r.dir.x, 1e-5) << r.x << "," << r.y;
        EXPECT_NEAR(d.y, r.dir.y, 1e-5) << r.x << "," << r.y;
        EXPECT_EQ(d.z, 0);
    }
}

TEST_F(JoyStickTest, AKnobBeyondTheRadiusIsPulledBackToTheCircle) {
    // Twice the radius straight up is halved to (0, 100), and the knob itself is moved back, not
    // just the offset.
    KnobAt(0, 200);
    const auto p = RectTransform::Ensure(knob.get())->anchoredPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 100, 1e-4);
    EXPECT_NEAR(stick->offset.y, 100, 1e-4);
    // The length is 500, so the factor is 100 / 500 = 0.2 and the offset becomes (60, 80): the
    // direction stays and only the length is cut.
    KnobAt(300, 400);
    EXPECT_NEAR(stick->offset.x, 60, 1e-3);
    EXPECT_NEAR(stick->offset.y, 80, 1e-3);
}

TEST_F(JoyStickTest, HandlersAtBeginEveryFrameAndEnd) {
    std::vector<std::string> calls;
    // The handlers are shared pointers, and the same move pointer is passed again below to take
    // that handler out.
    auto begin = std::make_shared<JoyStickHandler>([&](engine::Object*, const JoyStickArgs&) { calls.push_back("begin"); });
    auto move = std::make_shared<JoyStickHandler>([&](engine::Object*, const JoyStickArgs& a) {
        calls.push_back(a.dir.x > 0 ? "move right" : "move");
    });
    auto end = std::make_shared<JoyStickHandler>([&](engine::Object*, const JoyStickArgs&) { calls.push_back("end"); });
    EXPECT_EQ(JoyStick::Inst(), stick.get());
    stick->RigisterJoyStickHandler(begin, move, end);
    engine::Engine::Step(0.1);  // not dragging: nothing
    EXPECT_TRUE(calls.empty());
    stick->OnBeginDrag(event);
    // Dragging the knob calls no handler itself. The two frames that follow account for the two
    // move entries, and the frame after the end adds none.
    KnobAt(50, 0);
    engine::Engine::StepFrames(2, 0.1);
    stick->OnEndDrag(event);
    engine::Engine::Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "move right", "move right", "end"}));
    EXPECT_NEAR(stick->offset.x, 50, 1e-4);  // kept after the drag
    calls.clear();
    // The null arguments leave the other handlers alone, as the begin handler still answers the
    // next drag.
    stick->UnRigisterJoyStickHandler(nullptr, move, nullptr);
    stick->OnBeginDrag(event);
    engine::Engine::Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));  // no move handler: nothing per frame
}

// What the screen puts beside the stick to move the knob: it follows the pointer's drag.
class KnobMover : public engine::Behaviour, public engine::IDragHandler {
public:
    std::shared_ptr<GameObject> knob;
    void OnDrag(engine::PointerEventData& data) override {
        // The movement is added to the current position, so the knob keeps its distance to the
        // pointer wherever the press landed.
        auto* rt = RectTransform::Ensure(knob.get());
        rt->set_anchoredPosition(rt->anchoredPosition() + data.delta);
    }
};

// A real pointer on a canvas: the event system turns press, moves and release into the drag
// the stick and the knob's mover both hear.
TEST(JoyStickPointerTest, APointerDragReachesTheHandlersThroughTheEventSystem) {
    engine::Engine::Reset();
    engine::Screen::SetResolution(1280, 720);
    auto canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto base = GameObject::Create("base");
    base->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = RectTransform::Ensure(base.get());
    // With anchors and pivot in the lower left corner, the position below is that of the base's
    // own corner. The base then covers 540 to 740 across and 260 to 460 up, which puts its centre
    // at (640, 360), where the pointer is pressed.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({200, 200});
    rt->set_anchoredPosition({540, 260});
    base->AddComponent<engine::Image>();
    auto knob = GameObject::Create("knob");
    knob->transform()->SetParent(base->transform(), false);
    RectTransform::Ensure(knob.get())->set_anchoredPosition({0, 0});  // at the centre of the base
    base->SetActive(false);
    base->AddComponent<KnobMover>()->knob = knob;  // first, so the stick reads the moved knob
    auto stick = base->AddComponent<JoyStick>();
    stick->viewPivot = base;
    stick->pot = knob;
    base->SetActive(true);

    std::vector<std::pair<std::string, float>> calls;
    // Keeps the vertical direction beside the name, enough for a drag that goes straight up.
    auto record = [&calls](std::string what) {
        return std::make_shared<JoyStickHandler>(
            [&calls, what](engine::Object*, const JoyStickArgs& a) { calls.emplace_back(what, a.dir.y); });
    };
    stick->RigisterJoyStickHandler(record("begin"), record("move"), record("end"));
    const auto frame = [] { engine::Engine::Step(1.0 / 60); };
    engine::Input::SetMousePosition({640, 360, 0});
    engine::Input::PressMouseButton(0);
    frame();
    // The pointer moves up by 40, well inside the radius of 100, so the knob is not pulled back
    // and the offset can be compared with 40 directly.
    engine::Input::SetMousePosition({640, 400, 0});  // past the drag threshold: the drag begins
    frame();
    frame();
    engine::Input::ReleaseMouseButton(0);
    frame();
    frame();

    // Needs a begin, an end and at least one move between them. The exact number of moves is left
    // open, and stopping here also protects front and back from an empty list.
    ASSERT_GE(calls.size(), 3u);
    // At the begin the direction is still zero, whereas the end reports the last one, since the
    // offset outlives the drag.
    EXPECT_EQ(calls.front(), (std::pair<std::string, float>{"begin", 0}));
    EXPECT_EQ(calls.back(), (std::pair<std::string, float>{"end", 1}));
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i], (std::pair<std::string, float>{"move", 1})) << i;
    EXPECT_NEAR(stick->offset.x, 0, 1e-3);
    EXPECT_NEAR(stick->offset.y, 40, 1e-3);
    EXPECT_FALSE(stick->hasMoving);
    // This test has no fixture to clean up after it, so it resets the engine itself for whatever
    // runs next.
    engine::Engine::Reset();
}

}  // namespace
