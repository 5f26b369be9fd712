// The loop list on the virtual clock: slot counts, layout, recycling at both ends, swipes,
// glides by the shortest way, one-direction limits and the callbacks' third value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/LoopList.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// Drives a loop list through its public calls and drag events, then reads back the slots, their
// positions and the recorded callbacks. MakeList builds the list and its template, settings such
// as the list type may then be changed, and Init creates the slots and wires both callbacks to the
// fixture. Fill calls collect in fills and rest calls in rests, so a test clears them before the
// action it measures. Time advances only through explicit engine steps, which makes glide
// durations exact. Entry indices run from 1 to the count, while slots are numbered from 0.
class LoopListTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }

    // A list with slots `width` wide; the template is not under the content.
    std::shared_ptr<LoopList> MakeList(int viewCount, float width = 100, int viewStart = 2) {
        host = GameObject::Create("list");
        auto tmpl = GameObject::Create("template");
        tmpl->transform()->SetParent(host->transform(), false);
        auto* r = RectTransform::Ensure(tmpl.get());
        r->set_anchorMin({0, 0});
        r->set_anchorMax({0, 0});
        r->set_sizeDelta({width, 80});
        // The height of 10 is the base that the layout test expects on the slots, with _offsetY
        // added for the centre one.
        tmpl->transform()->set_localPosition({0, 10, 0});
        auto content = GameObject::Create("content");
        content->transform()->SetParent(host->transform(), false);
        RectTransform::Ensure(content.get())->set_sizeDelta({0, 80});
        auto list = host->AddComponent<LoopList>();
        list->item = tmpl;
        list->content = content;
        list->viewCount = viewCount;
        list->_viewStartPos = viewStart;
        return list;
    }
    // Call once per list after its settings are in place. Both lambdas capture the fixture, so
    // several lists made in one test write into the same fills and rests.
    void Init(LoopList& list, int count) {
        list.Init(
            count, [this](const std::shared_ptr<GameObject>& go, int index, int slot) {
                fills.emplace_back(go->name(), index, slot);
            },
            [this](const std::shared_ptr<GameObject>&, int index, int third) { rests.emplace_back(index, third); });
    }
    static std::vector<int> Indices(const LoopList& list) {
        std::vector<int> out;
        for (const auto& it : list.itemList) out.push_back(it.index);
        return out;
    }
    // Takes a slot number, not an entry index. Recycling moves a slot without changing its place
    // in itemList, so the same slot can be followed across moves.
    static float SlotX(const LoopList& list, int slot) {
        return list.itemList[static_cast<size_t>(slot)].go->transform()->localPosition().x;
    }
    static int CentreIndex(const LoopList& list) {
        return list.itemList[static_cast<size_t>(list.centerObjListIndex)].index;
    }
    // Sends one whole swipe as three synchronous calls, with no frame between them. The travel is
    // to - from, positive to the right, and any glide it starts still needs engine steps to run.
    void Drag(LoopList& list, float from, float to) {
        engine::PointerEventData e;
        e.position = {from, 0};
        list.OnBeginDrag(e);
        e.position = {to, 0};
        list.OnDrag(e);
        list.OnEndDrag(e);
    }

    std::shared_ptr<GameObject> host;
    std::vector<std::tuple<std::string, int, int>> fills;
    std::vector<std::pair<int, int>> rests;
};

TEST_F(LoopListTest, SlotCountIsAlwaysOddAndTwoMoreThanTheVisibleOnes) {
    // Pairs of viewCount and expected slots. An even count is rounded up, so 4 gives 5 + 2 = 7,
    // and 0 is treated like 1, giving 3.
    const std::pair<int, int> cases[] = {{3, 5}, {4, 7}, {1, 3}, {0, 3}};
    for (auto [view, slots] : cases) {
        auto list = MakeList(view);
        Init(*list, 10);
        EXPECT_EQ(list->creatCount, slots) << view;
        EXPECT_EQ(static_cast<int>(list->itemList.size()), slots) << view;
    }
}

TEST_F(LoopListTest, LayoutOfFiveSlotsScalesOnlyTheCentreSlot) {
    auto list = MakeList(3);
    Init(*list, 10);
    // Five slots of 100 make a row of 500 with its middle at 250. The values left and right lie 80
    // to each side of it, 250 - 80 = 170 and 250 + 80 = 330, and center holds that distance rather
    // than a position.
    EXPECT_FLOAT_EQ(list->centerXPos, 250);
    EXPECT_FLOAT_EQ(list->left, 170);
    EXPECT_FLOAT_EQ(list->right, 330);
    EXPECT_FLOAT_EQ(list->center, 80);
    // Only three of the five slots are meant to show, so the content is shifted left by one slot
    // width to put the spare slot out of view.
    EXPECT_FLOAT_EQ(list->content->transform()->localPosition().x, -100);
    EXPECT_FLOAT_EQ(RectTransform::Ensure(list->content.get())->sizeDelta().x, 500);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(SlotX(*list, i), 50 + 100 * i);
        const float scale = list->itemList[static_cast<size_t>(i)].go->transform()->localScale().x;
        const float y = list->itemList[static_cast<size_t>(i)].go->transform()->localPosition().y;
        EXPECT_FLOAT_EQ(scale, i == 2 ? list->_scaling : 1) << i;
        EXPECT_FLOAT_EQ(y, i == 2 ? 10 + list->_offsetY : 10) << i;
    }
    EXPECT_EQ(list->centerObjListIndex, 2);
    EXPECT_EQ(list->itemList[0].go->name(), "0");
}

TEST_F(LoopListTest, InitialIndicesContinueTheCycleBothWaysAndTheRestCallbackGetsSlotPlusOne) {
    auto list = MakeList(3);
    Init(*list, 10);
    // The start position 2 is a slot number counted from 0 and receives entry 1. Slots to its left
    // count down through the end of the cycle, 10 and then 9.
    EXPECT_EQ(Indices(*list), (std::vector<int>{9, 10, 1, 2, 3}));
    EXPECT_EQ(list->leftIndex, 9);
    EXPECT_EQ(list->rightIndex, 3);
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_EQ(rests[0], std::make_pair(1, 3));
    // Fewer entries than slots left of the start slot: the cycle goes on (1..Count only).
    auto small = MakeList(3, 100, 4);
    Init(*small, 2);
    // Entry 1 sits in slot 4 here. Going left with two entries gives 2, 1, 2, 1, so an entry may
    // appear in several slots at once.
    EXPECT_EQ(Indices(*small), (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST_F(LoopListTest, RecyclingAtBothEndsRenumbersAndMovesTheCentre) {
    auto list = MakeList(3);
    Init(*list, 10);
    fills.clear();
    list->MoveList(500);  // 100 content units to the left: slot 0 leaves on the left
    // Slot 0 goes from 50 to -50 and is then put a full row of 500 further right, at 450. It takes
    // the entry after rightIndex, 3 + 1 = 4.
    EXPECT_FLOAT_EQ(SlotX(*list, 0), 450);
    EXPECT_EQ(Indices(*list), (std::vector<int>{4, 10, 1, 2, 3}));
    EXPECT_EQ(list->leftIndex, 10);
    EXPECT_EQ(list->rightIndex, 4);
    // Slot 3 has moved from 350 to 250, the centre line, so the centre is now another slot and not
    // just another entry.
    EXPECT_EQ(list->centerObjListIndex, 3);
    EXPECT_EQ(CentreIndex(*list), 2);
    // The recycled slot and every slot after it in slot order were filled again.
    EXPECT_EQ(fills.size(), 5u);
    list->MoveList(-500);  // and back: slot 0 leaves on the right
    EXPECT_EQ(Indices(*list), (std::vector<int>{9, 10, 1, 2, 3}));
    EXPECT_EQ(list->centerObjListIndex, 2);
    EXPECT_EQ(CentreIndex(*list), 1);
}

TEST_F(LoopListTest, ALongSwipeAdvancesOneEntryAndAShortOneSettlesBack) {
    // Wide slots, so the centre slot stays nearest the centre line after a 70-unit swipe.
    const std::pair<float, int> cases[] = {{351, 10}, {350, 1}, {-351, 2}};
    for (auto [pixels, expected] : cases) {
        auto list = MakeList(3, 200);
        Init(*list, 10);
        // Drops the rest call made by Init, so that rests.back() can only come from the swipe.
        rests.clear();
        Drag(*list, 600, 600 + pixels);
        EXPECT_TRUE(list->isMoveing) << pixels;
        engine::Engine::StepFrames(8, 0.1);
        EXPECT_FALSE(list->isMoveing) << pixels;
        EXPECT_EQ(CentreIndex(*list), expected) << pixels;
        EXPECT_NEAR(SlotX(*list, list->centerObjListIndex), list->centerXPos, 1e-3) << pixels;
        ASSERT_FALSE(rests.empty()) << pixels;
        // After a glide the third value is the centre slot itself, whereas the call made during
        // Init passes the slot plus one.
        EXPECT_EQ(rests.back(), std::make_pair(expected, list->centerObjListIndex)) << pixels;
    }
}

TEST_F(LoopListTest, ShortestWayTakesTheNearerDirectionAndTiesGoForward) {
    struct Case {
        int from, to, steps, direction;
    };
    // From 9 to 2 is 3 steps forward over 10 and 1 but 7 back. From 1 to 6 is 5 either way, which
    // is the tie.
    const Case cases[] = {{9, 2, 3, +1}, {2, 9, 3, -1}, {1, 6, 5, +1}};
    for (const Case& c : cases) {
        auto list = MakeList(3);
        Init(*list, 10);
        list->MoveToIndexImmediately(c.from);
        ASSERT_EQ(CentreIndex(*list), c.from);
        const float before = SlotX(*list, 0);
        list->MoveToIndex(c.to, -1, nullptr, nullptr);
        // One short step is enough to see the direction. A longer one could recycle slot 0, whose
        // jump of a whole row would turn the sign round.
        engine::Engine::Step(0.01);
        const float moved = SlotX(*list, 0) - before;
        // Slots move left when the list goes forward, so a negative shift means +1.
        EXPECT_EQ(moved < 0 ? +1 : -1, c.direction) << c.from << "->" << c.to;
        // 0.5 s for one step and 0.05 s per further step.
        const double duration = 0.5 + 0.05 * (c.steps - 1);
        // For 3 steps the glide lasts 0.6 s. The check at about 0.58 s must still find it running
        // and the one at about 0.62 s must find it over, and the margin absorbs rounding in the
        // division.
        engine::Engine::StepFrames(static_cast<int>(duration / 0.01) - 3, 0.01);
        EXPECT_TRUE(list->isMoveing) << c.from << "->" << c.to;
        engine::Engine::StepFrames(4, 0.01);
        EXPECT_FALSE(list->isMoveing) << c.from << "->" << c.to;
        EXPECT_EQ(CentreIndex(*list), c.to) << c.from << "->" << c.to;
    }
}

TEST_F(LoopListTest, StepBackAndTargetsAboveTheCountAndNoMovementNeeded) {
    auto list = MakeList(3);
    Init(*list, 10);
    // From entry 1 a target of -1 means one step back, which wraps round to 10.
    list->MoveToIndex(-1, -1, nullptr, nullptr);
    engine::Engine::StepFrames(10, 0.1);
    EXPECT_EQ(CentreIndex(*list), 10);
    list->MoveToIndex(99, -1, nullptr, nullptr);  // targets the last entry, already centred
    EXPECT_FALSE(list->isMoveing);
    rests.clear();
    int failed = 0;
    // The last callback is the one that runs when the target is already centred. The rest callback
    // runs as well, once.
    list->MoveToIndex(10, -1, nullptr, [&](const std::shared_ptr<GameObject>&, int, int) { ++failed; });
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_EQ(rests[0], std::make_pair(10, 10));  // no movement: the index twice
}

TEST_F(LoopListTest, OneDirectionListStopsAtBothEndsAndHidesOutOfOrderSlots) {
    auto list = MakeList(3);
    // Must be set before Init, which decides from it which slots to hide.
    list->_LoopListType = LoopList::loopListType::singleDir;
    Init(*list, 5);
    EXPECT_EQ(list->MoveToIndexType(), LoopList::EMoveToIndexType::orderLoop);
    // The indices are still dealt out as a cycle, so 4 and 5 stand left of entry 1. They are
    // hidden rather than renumbered.
    EXPECT_EQ(Indices(*list), (std::vector<int>{4, 5, 1, 2, 3}));
    EXPECT_FALSE(list->itemList[0].go->activeSelf());  // left of the first entry
    EXPECT_FALSE(list->itemList[1].go->activeSelf());
    EXPECT_TRUE(list->itemList[3].go->activeSelf());
    const float before = SlotX(*list, 2);
    list->MoveList(-100);  // rightwards past the centre line: refused
    EXPECT_FLOAT_EQ(SlotX(*list, 2), before);
    list->MoveToIndex(5, -1, nullptr, nullptr);
    // Four steps take 0.5 + 0.05 * 3 = 0.65 s, so one second is enough for the glide to finish.
    engine::Engine::StepFrames(20, 0.05);
    EXPECT_EQ(CentreIndex(*list), 5);
    const float at = SlotX(*list, list->centerObjListIndex);
    list->MoveList(100);  // leftwards past the last entry: refused
    EXPECT_FLOAT_EQ(SlotX(*list, list->centerObjListIndex), at);
    // With the last entry centred, the slots to its right would show entries from the start of the
    // cycle, so they must be inactive.
    for (const auto& it : list->itemList) {
        const bool right = it.go->transform()->localPosition().x > at;
        if (right) {
            EXPECT_FALSE(it.go->activeSelf()) << it.index;
        }
    }
}

TEST_F(LoopListTest, ADragStopsARunningGlide) {
    auto list = MakeList(3);
    Init(*list, 10);
    list->MoveToIndex(5, -1, nullptr, nullptr);
    // Four steps take 0.65 s, so after 0.1 s the glide is still under way when the drag arrives.
    engine::Engine::Step(0.1);
    ASSERT_TRUE(list->isMoveing);
    engine::PointerEventData e;
    e.position = {0, 0};
    list->OnBeginDrag(e);
    e.position = {10, 0};
    list->OnDrag(e);
    EXPECT_FALSE(list->isMoveing);
    EXPECT_FALSE(list->HasGlide());
}

TEST_F(LoopListTest, NoEntriesOnlyHidesTheTemplate) {
    auto list = MakeList(3);
    Init(*list, 0);
    EXPECT_FALSE(list->item->activeSelf());
    EXPECT_TRUE(list->itemList.empty());
    // With no slots there is nothing to index, so both calls must return without touching itemList
    // or starting a glide.
    list->MoveList(100);
    list->MoveToIndex(1, -1, nullptr, nullptr);
    EXPECT_FALSE(list->isMoveing);
}

}  // namespace
