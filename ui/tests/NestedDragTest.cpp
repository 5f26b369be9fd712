// Real pointer drags on a canvas, turned into drag events by the event system: nested scroll
// views (each axis inside the other) hand cross-axis drags to the enclosing view, and the page
// view settles on the nearest page when the pointer lets go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/MyScrollRect.h"
#include "ui/UUICenterOnChild.h"
#include "ui/UiAssets.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class NestedDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetResolution(1280, 720);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        UiAssets::SetLoader(nullptr);
        engine::Engine::Reset();
    }
    // A rectangle under `parent` with its lower-left corner at `at` (in the parent's lower-left
    // frame), optionally hit by the pointer.
    static std::shared_ptr<GameObject> Box(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                           Vector2 at, Vector2 size, bool hit) {
        auto go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = RectTransform::Ensure(go.get());
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(at);
        if (hit) go->AddComponent<engine::Image>();
        return go;
    }
    static Vector2 ContentAt(const std::shared_ptr<GameObject>& content) {
        return RectTransform::Ensure(content.get())->anchoredPosition();
    }
    // Press at `from`, move to `start` (past the drag threshold: the drag begins there), then
    // to `to` and let go; one frame after each step.
    static void Drag(Vector2 from, Vector2 start, Vector2 to) {
        const auto frame = [] { engine::Engine::Step(1.0 / 60); };
        engine::Input::SetMousePosition({from.x, from.y, 0});
        engine::Input::PressMouseButton(0);
        frame();
        engine::Input::SetMousePosition({start.x, start.y, 0});
        frame();
        engine::Input::SetMousePosition({to.x, to.y, 0});
        frame();
        engine::Input::ReleaseMouseButton(0);
        frame();
    }
    std::shared_ptr<GameObject> canvas;
};

// An outer view scrolling on one axis holds an inner one scrolling on the other; the pointer
// presses on the inner view. A drag along the inner axis moves only the inner content, a drag
// across it only the outer content, by the pointer's travel after the drag began.
TEST_F(NestedDragTest, CrossAxisDragsMoveTheEnclosingViewAndAlongAxisDragsTheInnerOne) {
    struct Case {
        const char* what;
        bool outerHorizontal;  // the outer view's axis; the inner one scrolls on the other
        Vector2 step;          // pointer travel per step (the first step starts the drag)
        bool outerMoves;
    };
    const Case cases[] = {
        {"vertical drag on a horizontal list in a vertical view", false, {0, 30}, true},
        {"horizontal drag on a horizontal list in a vertical view", false, {-30, 0}, false},
        {"horizontal drag on a vertical list in a horizontal view", true, {30, 0}, true},
        {"vertical drag on a vertical list in a horizontal view", true, {0, -30}, false},
        {"a diagonal drag counts as vertical", false, {30, 30}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // Outer view 600 x 400 at (340, 160); its content is three times as long on its axis,
        // placed in the middle of its travel.
        auto outer = Box("outer", canvas, {340, 160}, {600, 400}, true);
        const Vector2 outerSize = c.outerHorizontal ? Vector2{1800, 400} : Vector2{600, 1200};
        const Vector2 outerStart = c.outerHorizontal ? Vector2{-600, 0} : Vector2{0, -400};
        auto outerContent = Box("content", outer, outerStart, outerSize, false);
        auto outerView = outer->AddComponent<engine::ScrollRect>();
        outerView->horizontal = c.outerHorizontal;
        outerView->vertical = !c.outerHorizontal;
        outerView->movementType = engine::MovementType::Clamped;
        outerView->content = std::static_pointer_cast<RectTransform>(
            RectTransform::Ensure(outerContent.get())->shared_from_this());
        // The inner view sits in the outer view's window, under the pointer at (640, 360).
        const Vector2 innerAt = c.outerHorizontal ? Vector2{850, 150} : Vector2{200, 550};
        auto inner = Box("inner", outerContent, innerAt, {200, 100}, true);
        auto innerContent = Box("content", inner, {-100, -100}, {600, 300}, false);
        inner->SetActive(false);
        auto innerView = inner->AddComponent<MyScrollRect>();
        innerView->horizontal = !c.outerHorizontal;
        innerView->vertical = c.outerHorizontal;
        innerView->movementType = engine::MovementType::Clamped;
        innerView->content = std::static_pointer_cast<RectTransform>(
            RectTransform::Ensure(innerContent.get())->shared_from_this());
        innerView->scrollGroupType = MyScrollRect::ScrollGroupType::ScrollRect_ScrollRect;
        innerView->upperScrollRect = outerContent;
        inner->SetActive(true);
        ASSERT_EQ(innerView->upperScroll, outerView) << c.what;
        const auto hits = engine::EventSystem::RaycastAll({640, 360});
        ASSERT_FALSE(hits.empty()) << c.what;
        ASSERT_EQ(hits.front().gameObject, inner) << c.what << ": the press lands on the inner view";

        const Vector2 press{640, 360};
        Drag(press, press + c.step, press + c.step + c.step);
        const Vector2 outerMoved = ContentAt(outerContent) - outerStart;
        const Vector2 innerMoved = ContentAt(innerContent) - Vector2{-100, -100};
        const Vector2 along = c.outerMoves ? outerMoved : innerMoved;
        const Vector2 still = c.outerMoves ? innerMoved : outerMoved;
        // Only the view's own axis of the travel moves its content.
        const bool alongX = c.outerMoves == c.outerHorizontal;
        EXPECT_EQ(along.x, alongX ? c.step.x : 0) << c.what;
        EXPECT_EQ(along.y, alongX ? 0 : c.step.y) << c.what;
        EXPECT_EQ(still.x, 0) << c.what;
        EXPECT_EQ(still.y, 0) << c.what;
        EXPECT_FALSE(outerView->isDragging()) << c.what;
        EXPECT_FALSE(innerView->isDragging()) << c.what;
        TearDown();
    }
}

// Three pages of 600 in a 600-wide view. A drag leaves the view where the pointer put it while
// it lasts; letting go picks the nearest page (the lower on a tie), shows its dot, and the view
// glides there.
TEST_F(NestedDragTest, ThePageViewSettlesOnTheNearestPageWhenThePointerLetsGo) {
    struct Case {
        float travel;  // leftward pointer travel after the drag began, in pixels
        int page;
    };
    const Case cases[] = {{480, 1}, {900, 1}, {912, 2}, {-100, 0}, {100, 0}};
    for (const Case& c : cases) {
        SetUp();
        UiAssets::SetLoader([](const std::string& name) -> std::shared_ptr<engine::Object> {
            return std::make_shared<engine::Material>("UI/Default", name);
        });
        auto holder = Box("holder", canvas, {0, 0}, {1280, 720}, false);
        auto view = Box("view", holder, {340, 160}, {600, 400}, true);
        auto grid = Box("grid", view, {0, 0}, {1800, 400}, false);
        for (int i = 0; i < 3; ++i) Box("page" + std::to_string(i), grid, {600.0f * static_cast<float>(i), 0}, {600, 400}, false);
        auto dots = Box("Grid", Box("ScrollView_Tip", holder, {0, 0}, {100, 20}, false), {0, 0}, {100, 20}, false);
        for (int i = 0; i < 4; ++i) Box("dot", dots, {20.0f * static_cast<float>(i), 0}, {20, 20}, true);
        view->SetActive(false);
        auto scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = true;
        scroll->vertical = false;
        scroll->content = std::static_pointer_cast<RectTransform>(RectTransform::Ensure(grid.get())->shared_from_this());
        auto pages = view->AddComponent<UUICenterOnChild>();
        pages->uUIGrid = grid;
        view->SetActive(true);
        pages->SetUp();
        ASSERT_EQ(pages->GetTotalPages(), 3);

        const auto frame = [] { engine::Engine::Step(1.0 / 60); };
        const Vector2 press{900, 360};
        const Vector2 start{880, 360};
        engine::Input::SetMousePosition({press.x, press.y, 0});
        engine::Input::PressMouseButton(0);
        frame();
        engine::Input::SetMousePosition({start.x, start.y, 0});
        frame();
        engine::Input::SetMousePosition({start.x - c.travel, start.y, 0});
        frame();
        const float held = scroll->horizontalNormalizedPosition();
        frame();
        frame();
        EXPECT_TRUE(pages->isDrag) << c.travel;
        EXPECT_EQ(scroll->horizontalNormalizedPosition(), held) << c.travel << ": no glide while dragging";
        engine::Input::ReleaseMouseButton(0);
        frame();
        EXPECT_FALSE(pages->isDrag) << c.travel;
        EXPECT_EQ(pages->GetCurrentPageIndex(), c.page) << c.travel;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dots->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>()->sprite->name(),
                      i == c.page + 1 ? "Dian_02" : "Dian_01")
                << c.travel << " dot " << i;
        engine::Engine::StepFrames(60, 1.0 / 60);  // one second: well within the first turn
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f * static_cast<float>(c.page), 1e-3) << c.travel;
        EXPECT_NEAR(ContentAt(grid).x, -600.0f * static_cast<float>(c.page), 1) << c.travel;
        TearDown();
    }
}

}  // namespace
