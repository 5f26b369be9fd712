/*
 * Checks the screen rectangles that come out of anchors, pivot, size and offsets, the way canvas
 * groups combine down the hierarchy, and how a scroll view moves its content. The tests build
 * objects with the UiScene helpers, change properties or feed in mouse input, then read the result
 * back; screen rectangles have y growing upwards. Table tests call SetUp() again so that no case
 * inherits objects or scroll position from the one before.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/tests/UiScene.h"

namespace engine::uitest {
namespace {

class LayoutTest : public UiScene {};

TEST_F(LayoutTest, RootCanvasSpansTheScreen) {
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->screenRect(), Rect(0, 0, 1280, 720));
    Screen::SetResolution(800, 600);
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->screenRect(), Rect(0, 0, 800, 600));
}

// A 400x200 panel centred on the screen holds a child laid out by each case.
TEST_F(LayoutTest, ChildRectangleFromAnchorsPivotAndSize) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;
    };
    // The panel covers x 440 to 840 and y 260 to 460. Stretched: the 400x200 anchor span plus a
    // sizeDelta of -20 gives 380x180, centred on (640, 360) and so starting at (450, 270). Top
    // strip: the anchors sit at y 460 and pivot y 1 hangs the 30 high strip below them, from 430.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {590, 335, 100, 50}},
        {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {600, 315, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {445, 265, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {450, 270, 380, 180}},
        {"top edge strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {440, 430, 400, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto panel = GameObject::Create("Panel");
        panel->transform()->SetParent(canvasObject->transform(), false);
        // Anchors and pivot keep their defaults, which must be the centre for the expected numbers
        // to hold.
        RectTransform::Ensure(panel.get())->set_sizeDelta({400, 200});
        auto child = GameObject::Create("Child");
        child->transform()->SetParent(panel->transform(), false);
        auto* rt = RectTransform::Ensure(child.get());
        rt->set_anchorMin(c.anchorMin);
        rt->set_anchorMax(c.anchorMax);
        rt->set_pivot(c.pivot);
        rt->set_sizeDelta(c.sizeDelta);
        rt->set_anchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt->screenRect(), c.expected);
        EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition);
    }
}

// Scripts move UI through the Transform; the rectangle and anchoredPosition follow.
TEST_F(LayoutTest, LocalPositionAndAnchoredPositionAreOneThing) {
    auto go = Place("P", 100, 100, 50, 50);
    auto rt = go->GetComponent<RectTransform>();
    go->transform()->set_localPosition(go->transform()->localPosition() + Vector3(10, 20, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(110, 120));
    EXPECT_EQ(rt->screenRect(), Rect(110, 120, 50, 50));
    // With pivot (1, 1) the point (110, 120) becomes the top right corner, so the 50x50 rectangle
    // starts at (60, 70).
    rt->set_pivot({1, 1});  // keeps anchoredPosition: the rectangle moves
    EXPECT_EQ(rt->anchoredPosition(), Vector2(110, 120));
    EXPECT_EQ(rt->screenRect(), Rect(60, 70, 50, 50));
}

TEST_F(LayoutTest, ZeroOffsetsFillTheParent) {
    auto go = Place("P", 100, 100, 50, 50);
    auto rt = go->GetComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    // With anchors on the parent's corners, offsets measure the gap to them, so zero offsets leave
    // no margin. sizeDelta, the size beyond the anchor span, is then zero too.
    rt->set_offsetMin({0, 0});
    rt->set_offsetMax({0, 0});
    EXPECT_EQ(rt->screenRect(), Rect(0, 0, 1280, 720));
    EXPECT_EQ(rt->sizeDelta(), Vector2(0, 0));
}

TEST_F(LayoutTest, CanvasGroupsCombine) {
    auto outer = Place("Outer", 0, 0, 10, 10);
    auto inner = Place("Inner", 0, 0, 10, 10, outer.get());
    auto outerGroup = outer->AddComponent<CanvasGroup>();
    auto innerGroup = inner->AddComponent<CanvasGroup>();
    outerGroup->set_alpha(0.5f);
    innerGroup->set_alpha(2);  // clamped to 1
    outerGroup->interactable = false;
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(inner.get()), 0.5f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner.get()));
    // Ignoring the parents cuts off both outer settings at once, leaving the inner alpha of 1 and
    // the inner interactable flag.
    innerGroup->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner.get()));
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(inner.get()), 1.0f);
}

class ScrollRectTest : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        // A 200x200 view at (100, 100) over 600x200 content, both anchored bottom-left.
        view = PlaceWith<ScrollRect>("View", 100, 100, 200, 200);
        auto contentObject = Place("Content", 0, 0, 600, 200, view->gameObject());
        content = contentObject->GetComponent<RectTransform>();
        view->content = content;
        view->vertical = false;
        view->onValueChanged.AddListener([this](Vector2 p) { changes.push_back(p); });
        // Let the first frame report any starting position, then drop it, so tests count just
        // their own changes.
        Frame();
        changes.clear();
    }
    std::shared_ptr<ScrollRect> view;
    std::shared_ptr<RectTransform> content;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionMovesContent) {
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
    // The content is 400 wider than the view, so its left edge travels from 100 at position 0 to
    // 100 - 400 = -300 at 1; half-way is 100 - 200 = -100.
    view->set_horizontalNormalizedPosition(1);
    EXPECT_EQ(content->screenRect().x, -300);
    view->set_horizontalNormalizedPosition(0.5f);
    EXPECT_EQ(content->screenRect().x, -100);
    // The two setters before this frame lead to a single event, carrying the final position.
    Frame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].x, 0.5f);
    Frame();
    EXPECT_EQ(changes.size(), 1u);  // nothing moved since
}

// The drag counts from where it began (past the threshold), half-way through the gesture.
TEST_F(ScrollRectTest, DragMovesAlongEnabledAxisAndClampsAtEnd) {
    struct Case {
        const char* what;
        MovementType type;
        float dragX;
        float duringX, afterX;  // content left edge while dragging and after release
    };
    const Case cases[] = {
        {"elastic overshoots, then settles", MovementType::Elastic, 100, 150, 100},
        {"clamped never overshoots", MovementType::Clamped, 100, 100, 100},
        {"unrestricted stays", MovementType::Unrestricted, 100, 150, 150},
        {"clamped at the far end", MovementType::Clamped, -1000, -300, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        view->movementType = c.type;
        Press(150, 150);
        // This move starts the drag and is not itself counted. With dragX 100 the pointer goes
        // 150, 200, 250, and just the last 50 shift the content, from 100 to 150. With -1000 the
        // counted 500 would put it at -400, which is clamped to -300.
        MoveTo(150 + c.dragX / 2, 190);
        MoveTo(150 + c.dragX, 190);
        EXPECT_EQ(content->screenRect().x, c.duringX);
        EXPECT_EQ(content->screenRect().y, 100);  // vertical is off
        Release(150 + c.dragX, 190);
        EXPECT_EQ(content->screenRect().x, c.afterX);
    }
}

TEST_F(ScrollRectTest, WheelScrollsHorizontalOnlyView) {
    view->scrollSensitivity = 10;
    // The pointer has to rest over the view before the scroll is injected; 5 times the sensitivity
    // of 10 then shifts the left edge from 100 to 50.
    MoveTo(150, 150);
    eventSystem->InjectScroll({0, 5});  // wheel down on a horizontal view scrolls sideways
    Frame();
    EXPECT_EQ(content->screenRect().x, 50);
}

}  // namespace
}  // namespace engine::uitest
