// The joystick: dead zone, circle limit, handler calls per frame and at begin and end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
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
        stickObject->SetActive(false);
        stick = stickObject->AddComponent<JoyStick>();
        stick->viewPivot = base;
        stick->pot = knob;
        stickObject->SetActive(true);
    }
    void TearDown() override { engine::Engine::Reset(); }
    void KnobAt(float x, float y) {
        RectTransform::Ensure(knob.get())->set_anchoredPosition({x, y});
        stick->OnDrag(event);
    }
    std::shared_ptr<GameObject> stickObject, knob;
    std::shared_ptr<JoyStick> stick;
    engine::PointerEventData event;
};

TEST_F(JoyStickTest, DeadZoneAndDirection) {
    EXPECT_FLOAT_EQ(stick->radius, 100);
    struct Row {
        float x, y;
        Vector3 dir;
    };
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
    KnobAt(0, 200);
    const auto p = RectTransform::Ensure(knob.get())->anchoredPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 100, 1e-4);
    EXPECT_NEAR(stick->offset.y, 100, 1e-4);
    KnobAt(300, 400);
    EXPECT_NEAR(stick->offset.x, 60, 1e-3);
    EXPECT_NEAR(stick->offset.y, 80, 1e-3);
}

TEST_F(JoyStickTest, HandlersAtBeginEveryFrameAndEnd) {
    std::vector<std::string> calls;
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
    KnobAt(50, 0);
    engine::Engine::StepFrames(2, 0.1);
    stick->OnEndDrag(event);
    engine::Engine::Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "move right", "move right", "end"}));
    EXPECT_NEAR(stick->offset.x, 50, 1e-4);  // kept after the drag
    calls.clear();
    stick->UnRigisterJoyStickHandler(nullptr, move, nullptr);
    stick->OnBeginDrag(event);
    engine::Engine::Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));  // no move handler: nothing per frame
}

}  // namespace
