/*
 * Drives the event system with simulated pointer, scroll and key input on a scene built by
 * UiScene, and checks clicks, selection and the order of events. Buttons show the outcome through
 * a click counter or their selection state, Recorders through a log of lines such as Src:down.
 * Tests on hit order call UIRaycaster directly. Table tests call SetUp again for each case, so
 * that each starts from a fresh scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ExecuteEvents.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/ui/tests/UiScene.h"

namespace engine::uitest {
namespace {

using Log = std::vector<std::string>;

class EventSystemTest : public UiScene {};

TEST_F(EventSystemTest, PressAndReleaseOverButtonClicksOnce) {
    auto button = PlaceWith<Button>("OK", 100, 100, 200, 80);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press(150, 120);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    Release(150, 120);
    // One more frame after the release, to show that the click is not repeated.
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseOutsideDoesNotClick) {
    auto button = PlaceWith<Button>("OK", 100, 100, 200, 80);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press(150, 120);
    Release(900, 600);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ClickOnChildLabelReachesButton) {
    auto button = PlaceWith<Button>("OK", 100, 100, 200, 80);
    // The label lies at 110 to 160 by 110 to 130 on screen, so the tap at (115, 115) falls on it
    // and the click has to climb to the parent.
    Place("Label", 10, 10, 50, 20, button->gameObject())->AddComponent<Text>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(115, 115);  // over the label, which has no handler of its own
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DisabledButtonOrGroupDoesNotClick) {
    auto button = PlaceWith<Button>("OK", 100, 100, 200, 80);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->set_interactable(false);
    Tap(150, 120);
    // Switched back on so that the second tap is stopped by the canvas group alone, which is also
    // what leaves the final state Disabled.
    button->set_interactable(true);
    auto group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(150, 120);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
}

// Which of two overlapping elements takes the pointer.
TEST_F(EventSystemTest, TopmostElementWins) {
    struct Case {
        const char* what;
        int firstOrder, secondOrder;  // sorting order of each element's own canvas
        bool secondIsChildOfFirst;
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling", 0, 0, false, "B"},
        {"child over parent", 0, 0, true, "B"},
        {"higher sorting order", 5, 0, false, "A"},
        {"higher order of a nested canvas", 0, 3, true, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto a = Place("A", 0, 0, 400, 400);
        auto b = Place("B", 0, 0, 400, 400, c.secondIsChildOfFirst ? a.get() : nullptr);
        for (auto [object, order] : {std::pair{a, c.firstOrder}, std::pair{b, c.secondOrder}}) {
            // Order 0 stands for no canvas of its own, so the element sorts with the canvas it
            // lies under.
            if (order == 0) continue;
            auto nested = object->AddComponent<Canvas>();
            nested->set_overrideSorting(true);
            nested->set_sortingOrder(order);
        }
        auto hits = UIRaycaster::RaycastAll({10, 10});
        // Both are hit in every case; only their order differs.
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits.front().gameObject->name(), c.expected);
    }
}

// Elements the raycast must skip, letting the one below take the pointer.
TEST_F(EventSystemTest, PointerPassesThroughUnhittableElements) {
    struct Case {
        const char* what;
        void (*disable)(GameObject& top);
    };
    const Case cases[] = {
        {"group not blocking", [](GameObject& g) { g.AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"no raycast target", [](GameObject& g) { g.GetComponent<Image>()->raycastTarget = false; }},
        {"inactive", [](GameObject& g) { g.SetActive(false); }},
        {"image disabled", [](GameObject& g) { g.GetComponent<Image>()->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto below = PlaceWith<Button>("Below", 0, 0, 400, 400);
        auto top = PlaceWith<Button>("Top", 0, 0, 400, 400);
        int belowClicks = 0, topClicks = 0;
        below->onClick.AddListener([&] { ++belowClicks; });
        top->onClick.AddListener([&] { ++topClicks; });
        // Applied to the object that would otherwise win as the later sibling.
        c.disable(*top->gameObject());
        Tap(50, 50);
        EXPECT_EQ(belowClicks, 1);
        EXPECT_EQ(topClicks, 0);
    }
}

TEST_F(EventSystemTest, GroupIgnoringParentsBlocksAgain) {
    auto outer = Place("Outer", 0, 0, 400, 400);
    outer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto inner = Place("Inner", 0, 0, 100, 100, outer.get());
    auto group = inner->AddComponent<CanvasGroup>();
    // Clears the blocking inherited from Outer, and as this group blocks raycasts by default, its
    // element can be hit again. Outer itself stays unhittable, hence the single hit.
    group->ignoreParentGroups = true;
    auto hits = UIRaycaster::RaycastAll({10, 10});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, inner);
}

TEST_F(EventSystemTest, NothingIsHitOutsideACanvas) {
    auto loose = GameObject::Create("Loose");
    // Large enough to cover the tested point, so the empty result comes from the missing canvas
    // and not from a miss.
    RectTransform::Ensure(loose.get())->set_sizeDelta({4000, 4000});
    loose->AddComponent<Image>();
    EXPECT_TRUE(UIRaycaster::RaycastAll({640, 360}).empty());
}

// The pointer also leaves and enters objects while dragging; the press ends at the release
// because the pressed object is also the dragged one.
TEST_F(EventSystemTest, DragSequenceEndsWithDropThenEnd) {
    auto source = PlaceWith<Recorder>("Src", 0, 0, 100, 100);
    auto target = PlaceWith<Recorder>("Dst", 500, 0, 100, 100);
    // One shared log, so the order of events across the two objects can be compared.
    target->log = source->log;
    Press(50, 50);
    MoveTo(55, 50);   // below the drag threshold
    MoveTo(200, 50);  // begins
    MoveTo(550, 50);
    Release(550, 50);
    // The 5 pixel move leaves no line. The move to 200 passes the threshold and leaves Src, which
    // ends at 100, giving exit, begin and drag; the move to 550 enters Dst, while the drag still
    // goes to Src.
    EXPECT_EQ(*source->log, (Log{"Src:down", "Src:potential", "Src:enter", "Src:exit", "Src:begin", "Src:drag",
                                 "Dst:enter", "Src:drag", "Src:up", "Dst:drop", "Src:end"}));
}

// Two elements side by side in a panel; the pointer hovers over one, then the other, then
// leaves: moving between siblings keeps the panel entered.
TEST_F(EventSystemTest, EnterAndExitFollowThePointerAlongTheHierarchy) {
    auto panel = PlaceWith<Recorder>("Panel", 0, 0, 600, 200);
    auto left = PlaceWith<Recorder>("L", 0, 0, 100, 100, panel->gameObject());
    auto right = PlaceWith<Recorder>("R", 200, 0, 100, 100, panel->gameObject());
    left->log = right->log = panel->log;
    MoveTo(50, 50);
    // L and R share the parent Panel, so this step gives only L:exit and R:enter.
    MoveTo(250, 50);
    MoveTo(1000, 600);
    EXPECT_EQ(*panel->log, (Log{"L:enter", "Panel:enter", "L:exit", "R:enter", "Panel:exit", "R:exit"}));
}

TEST_F(EventSystemTest, QuickSecondTapCountsAsDoubleClick) {
    auto r = PlaceWith<Recorder>("R", 0, 0, 100, 100);
    Tap(50, 50);
    Tap(50, 50);
    EXPECT_EQ(r->lastClickCount, 2);
    // A second of engine time separates the next tap from the first two, so the count starts again
    // at 1 instead of going on to 3.
    Engine::Step(1.0);
    Tap(50, 50);
    EXPECT_EQ(r->lastClickCount, 1);
}

TEST_F(EventSystemTest, InjectedScrollGoesToObjectUnderPointer) {
    auto r = PlaceWith<Recorder>("R", 0, 0, 100, 100);
    MoveTo(50, 50);
    // Drops the enter line from the move, leaving only what the scroll causes.
    r->log->clear();
    eventSystem->InjectScroll({0, 1});
    Frame();
    // The second frame shows that an injected scroll is delivered once and not again.
    Frame();
    EXPECT_EQ(*r->log, (Log{"R:scroll"}));
}

TEST_F(EventSystemTest, PressSelectsAndPressElsewhereDeselects) {
    auto button = PlaceWith<Button>("B", 0, 0, 100, 100);
    // Sits on the same object as the button, so its log can show that the deselect came exactly
    // once.
    auto r = button->gameObject()->AddComponent<Recorder>();
    Tap(50, 50);
    EXPECT_EQ(eventSystem->currentSelectedGameObject().get(), button->gameObject());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);
    Tap(900, 600);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(std::count(r->log->begin(), r->log->end(), "B:deselect"), 1);
}

TEST_F(EventSystemTest, KeysGoToTheSelectedObject) {
    auto a = PlaceWith<Button>("A", 0, 0, 100, 100);
    auto b = PlaceWith<Button>("B", 300, 0, 100, 100);
    int submitted = 0;
    a->onClick.AddListener([&] { ++submitted; });
    a->Select();
    Input::PressKey(KeyCode::Return);
    Frame();
    Input::ReleaseKey(KeyCode::Return);
    // Submit runs the same onClick listeners as a click.
    EXPECT_EQ(submitted, 1);
    // B lies to the right of A, at 300 against 0, so the arrow moves the selection there.
    Input::PressKey(KeyCode::RightArrow);
    Frame();
    Input::ReleaseKey(KeyCode::RightArrow);
    EXPECT_EQ(eventSystem->currentSelectedGameObject().get(), b->gameObject());
}

TEST_F(EventSystemTest, SelectingFromASelectHandlerIsRefused) {
    struct Reentrant : Recorder {
        void OnSelect(BaseEventData& d) override {
            Recorder::OnSelect(d);
            // Asks for a change of selection while one is still being announced; the call is
            // ignored and R stays selected.
            EventSystem::current()->SetSelectedGameObject(nullptr);
        }
    };
    auto r = PlaceWith<Reentrant>("R", 0, 0, 10, 10);
    eventSystem->SetSelectedGameObject(r->gameObject()->SharedFromThis());
    EXPECT_EQ(eventSystem->currentSelectedGameObject().get(), r->gameObject());
}

TEST_F(EventSystemTest, DirectCalls) {
    auto button = PlaceWith<Button>("B", 0, 0, 100, 100);
    auto label = Place("Label", 0, 0, 10, 10, button->gameObject());
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(EventSystem::SimulateClick(label.get()));
    PointerEventData data;
    EXPECT_TRUE(EventSystem::Execute(button->gameObject(), EventKind::PointerClick, data));
    EXPECT_FALSE(EventSystem::Execute(label.get(), EventKind::PointerClick, data));  // no handler on it
    BaseEventData plain;
    EXPECT_FALSE(EventSystem::Execute(button->gameObject(), EventKind::PointerClick, plain));  // wrong data
    // The label does not handle the submit, so the search goes up to the button and returns the
    // object that did.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(label.get(), EventKind::Submit, plain).get(), button->gameObject());
    // SimulateClick through the label, Execute on the button and the submit count one each; the
    // two refused calls add none.
    EXPECT_EQ(clicks, 3);
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::SimulateClick(button->gameObject()));
}

TEST_F(EventSystemTest, DestroyedButtonDuringPressIsNotClicked) {
    auto button = PlaceWith<Button>("B", 0, 0, 100, 100);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press(50, 50);
    Object::Destroy(button->gameObject()->SharedFromThis());
    // Lets a frame pass between the destruction and the release, so the release comes when the
    // pressed button is already gone.
    Frame();
    Release(50, 50);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine::uitest
