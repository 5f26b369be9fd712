// Nested scroll views hand cross-axis drags to their parent; the page view settles and turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/MyScrollRect.h"
#include "ui/UUICenterOnChild.h"

namespace {

using engine::GameObject;

// Feeds hand-made drag events to nested scroll views and stepped time to a page view, then checks
// who received the drag and which page is current. The counting view plays the outer scroll view:
// it notes each drag callback and then passes it to ScrollRect, so the order of calls can be
// compared as a list. The fixture collects log messages through a sink, and a second fixture
// builds on it to make page trees. Where a component needs its fields when it wakes, its object is
// kept inactive until they are set.
class CountingScroll : public engine::ScrollRect {
public:
    std::vector<std::string> heard;
    void OnBeginDrag(engine::PointerEventData& d) override {
        heard.push_back("begin");
        engine::ScrollRect::OnBeginDrag(d);
    }
    void OnDrag(engine::PointerEventData& d) override {
        heard.push_back("drag");
        engine::ScrollRect::OnDrag(d);
    }
    void OnEndDrag(engine::PointerEventData& d) override {
        heard.push_back("end");
        engine::ScrollRect::OnEndDrag(d);
    }
};

class ScrollPagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // The sink captures this fixture, so TearDown has to remove it before the fixture is gone;
        // a later message would otherwise reach a dead object.
        sink = engine::Debug::AddSink([this](engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        engine::Debug::RemoveSink(sink);
        engine::Engine::Reset();
    }
    int sink = 0;
    std::vector<std::string> logs;
};

TEST_F(ScrollPagingTest, DragAxisTiesAreVertical) {
    using D = MyScrollRect::Direction;
    EXPECT_EQ(MyScrollRect::DragAxis({5, 5}), D::Vertical);
    // The sign does not count, only the size: 6 across beats 5 up.
    EXPECT_EQ(MyScrollRect::DragAxis({-6, 5}), D::Horizontal);
    EXPECT_EQ(MyScrollRect::DragAxis({0, -1}), D::Vertical);
}

TEST_F(ScrollPagingTest, BothAxesLeaveOnlyHorizontalWithAWarning) {
    auto go = GameObject::Create("list");
    auto view = go->AddComponent<MyScrollRect>();
    EXPECT_FALSE(view->vertical);
    EXPECT_TRUE(view->horizontal);
    EXPECT_EQ(view->dir, MyScrollRect::Direction::Horizontal);
    // Pending messages are handed to the sinks before the log is searched.
    engine::Debug::DispatchPending();
    int warnings = 0;
    for (const auto& m : logs) warnings += m == "不能同时选择Horizontal和Vertical,同时选择时默认仅Horizontal";
    EXPECT_EQ(warnings, 1);
}

TEST_F(ScrollPagingTest, CrossAxisDragsGoToTheEnclosingScrollView) {
    auto outer = GameObject::Create("outer");
    auto parentView = outer->AddComponent<CountingScroll>();
    auto inner = GameObject::Create("inner");
    inner->transform()->SetParent(outer->transform(), false);
    // Inactive while the fields are set. On an active object the view settles its axes as soon as
    // it is added, as the test above shows, before vertical could be switched off or the outer
    // object named.
    inner->SetActive(false);
    auto view = inner->AddComponent<MyScrollRect>();
    view->vertical = false;
    view->scrollGroupType = MyScrollRect::ScrollGroupType::ScrollRect_ScrollRect;
    view->upperScrollRect = outer;
    inner->SetActive(true);
    // Waking the object has turned the outer GameObject into its scroll view; the drags below
    // depend on this link.
    ASSERT_EQ(view->upperScroll, parentView);
    engine::PointerEventData e;
    e.delta = {1, 8};  // vertical, across the horizontal list
    view->OnBeginDrag(e);
    view->OnDrag(e);
    view->OnEndDrag(e);
    EXPECT_EQ(parentView->heard, (std::vector<std::string>{"begin", "drag", "end"}));
    parentView->heard.clear();
    // The same event object now starts a second drag. The empty list also shows that handing over
    // the first drag does not stick once that drag has ended.
    e.delta = {8, 1};  // along its own axis: kept
    view->OnBeginDrag(e);
    view->OnDrag(e);
    EXPECT_TRUE(parentView->heard.empty());
}

class PagesTest : public ScrollPagingTest {
protected:
    std::shared_ptr<UUICenterOnChild> Pages(int count) {
        auto root = GameObject::Create("root");
        auto viewObject = GameObject::Create("view");
        viewObject->transform()->SetParent(root->transform(), false);
        auto grid = GameObject::Create("grid");
        grid->transform()->SetParent(viewObject->transform(), false);
        for (int i = 0; i < count; ++i) GameObject::Create("page")->transform()->SetParent(grid->transform(), false);
        // The view stays inactive until it knows its grid, and the pages exist before it wakes, so
        // pageArray is ready when this helper returns, without a step.
        viewObject->SetActive(false);
        auto pages = viewObject->AddComponent<UUICenterOnChild>();
        pages->uUIGrid = grid;
        viewObject->SetActive(true);
        return pages;
    }
};

TEST_F(PagesTest, PagePositionsAndTheNearestPage) {
    auto pages = Pages(3);
    // Page i of n sits at i / (n - 1), so three pages give 0, 0.5 and 1. A single page would
    // divide by zero and gets position 0 instead, as the last check shows.
    EXPECT_EQ(pages->pageArray, (std::vector<float>{0, 0.5f, 1}));
    // 0.75 is equally far from 0.5 and 1, and a tie goes to the lower page. 0.25 goes to page 0
    // for the same reason.
    EXPECT_EQ(pages->NearestPage(0.75f), 1);
    EXPECT_EQ(pages->NearestPage(0.76f), 2);
    EXPECT_EQ(pages->NearestPage(0.25f), 0);
    EXPECT_EQ(Pages(1)->pageArray, (std::vector<float>{0}));
}

TEST_F(PagesTest, AutomaticPagesGoRightThenBackAndRestAtTheLeft) {
    auto pages = Pages(3);
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        // 0.125 is a power of two, so forty steps sum to 5 without rounding, and each sample falls
        // at the same point of the paging cycle.
        engine::Engine::StepFrames(40, 0.125);  // 5 s in steps that add up exactly
        seen.push_back(pages->GetCurrentPageIndex());
    }
    // 1, 2, 1, 0, then a rest at 0, then 1, 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 0, 1, 2}));
    pages->SetCurrentPageIndex(7);  // outside the pages: ignored
    EXPECT_EQ(pages->GetCurrentPageIndex(), 2);
    // Page 2 is the last of three, so turning right stays there and does not wrap to page 0.
    pages->ToRight();
    EXPECT_EQ(pages->GetCurrentPageIndex(), 2);
    pages->ToLeft();
    EXPECT_EQ(pages->GetCurrentPageIndex(), 1);
    EXPECT_EQ(pages->GetTotalPages(), 3);
}

}  // namespace
