/*
 * Checks how EventTriggerListener turns engine events into script callbacks. Pointer, base and
 * axis events are raised by calling the listener's handlers directly, contacts go through
 * ContactEvents, and the last test assigns and removes a callback from Lua. Callbacks are recorded
 * in local vectors, so what arrived and in which order can be compared. The tests share the
 * fixture, which supplies Script, StartLua and Eval.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/ContactEvents.h"
#include "platform/engine/ui/PointerEventData.h"
#include "scripting/EventTriggerListener.h"
#include "scripting/tests/ScriptingFixture.h"

using GameLogic::EventTriggerListener;

// Get must return the same listener on a second call, since a second component on the object would
// split its callbacks. GetWithNil is asked before the first Get, while a null answer is still the
// right one, and again afterwards. A null object gives null.
TEST_F(ScriptingTest, GetAddsOnceAndGetWithNilNeverAdds) {
    auto go = engine::GameObject::Create("Hero");
    EXPECT_EQ(EventTriggerListener::GetWithNil(go.get()), nullptr);
    auto first = EventTriggerListener::Get(go.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EventTriggerListener::Get(go.get()), first);
    EXPECT_EQ(EventTriggerListener::GetWithNil(go.get()), first);
    EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
}

// Runs one scenario over a table of seventeen events. The six contact callbacks are not in the
// table because they receive a collider and no event data.
TEST_F(ScriptingTest, EveryEngineEventFiresItsFieldWithThisObjectAndTheData) {
    using L = EventTriggerListener;
    auto go = engine::GameObject::Create("Hero");
    auto listener = L::Get(go.get());
    engine::PointerEventData pointer;
    pointer.clickCount = 2;
    engine::BaseEventData base;
    engine::AxisEventData axis;
    axis.moveDir = engine::MoveDirection::Up;
    // Each row pairs a callback field with the handler that should fire it, so a handler wired to
    // the wrong field shows up under its name. The field getters capture nothing and fit a plain
    // function pointer; the raisers capture the event data by reference and need std::function.
    struct Case {
        const char* name;
        GameLogic::ScriptDelegate& (*field)(L&);
        std::function<void(L&)> raise;
    } cases[] = {
        {"PointerEnter", [](L& l) -> GameLogic::ScriptDelegate& { return l.onPointerEnter; }, [&](L& l) { l.OnPointerEnter(pointer); }},
        {"PointerExit", [](L& l) -> GameLogic::ScriptDelegate& { return l.onPointerExit; }, [&](L& l) { l.OnPointerExit(pointer); }},
        {"PointerDown", [](L& l) -> GameLogic::ScriptDelegate& { return l.onPointerDown; }, [&](L& l) { l.OnPointerDown(pointer); }},
        {"PointerUp", [](L& l) -> GameLogic::ScriptDelegate& { return l.onPointerUp; }, [&](L& l) { l.OnPointerUp(pointer); }},
        {"PointerClick", [](L& l) -> GameLogic::ScriptDelegate& { return l.onPointerClick; }, [&](L& l) { l.OnPointerClick(pointer); }},
        {"InitializePotentialDrag", [](L& l) -> GameLogic::ScriptDelegate& { return l.onInitializePotentialDrag; }, [&](L& l) { l.OnInitializePotentialDrag(pointer); }},
        {"BeginDrag", [](L& l) -> GameLogic::ScriptDelegate& { return l.onBeginDrag; }, [&](L& l) { l.OnBeginDrag(pointer); }},
        {"Drag", [](L& l) -> GameLogic::ScriptDelegate& { return l.onDrag; }, [&](L& l) { l.OnDrag(pointer); }},
        {"EndDrag", [](L& l) -> GameLogic::ScriptDelegate& { return l.onEndDrag; }, [&](L& l) { l.OnEndDrag(pointer); }},
        {"Drop", [](L& l) -> GameLogic::ScriptDelegate& { return l.onDrop; }, [&](L& l) { l.OnDrop(pointer); }},
        {"Scroll", [](L& l) -> GameLogic::ScriptDelegate& { return l.onScroll; }, [&](L& l) { l.OnScroll(pointer); }},
        {"UpdateSelected", [](L& l) -> GameLogic::ScriptDelegate& { return l.onUpdateSelected; }, [&](L& l) { l.OnUpdateSelected(base); }},
        {"Select", [](L& l) -> GameLogic::ScriptDelegate& { return l.onSelect; }, [&](L& l) { l.OnSelect(base); }},
        {"Deselect", [](L& l) -> GameLogic::ScriptDelegate& { return l.onDeselect; }, [&](L& l) { l.OnDeselect(base); }},
        {"Submit", [](L& l) -> GameLogic::ScriptDelegate& { return l.onSubmit; }, [&](L& l) { l.OnSubmit(base); }},
        {"Cancel", [](L& l) -> GameLogic::ScriptDelegate& { return l.onCancel; }, [&](L& l) { l.OnCancel(base); }},
        {"Move", [](L& l) -> GameLogic::ScriptDelegate& { return l.onMove; }, [&](L& l) { l.OnMove(axis); }},
    };
    for (const auto& c : cases) {
        c.raise(*listener);  // nothing assigned: nothing happens
        // A fresh list for each event, so the expected count is one in every round.
        std::vector<engine::ValueArray> calls;
        auto fn = engine::MakeCallable([&](const engine::ValueArray& a) {
            calls.push_back(a);
            return engine::Value();
        });
        c.field(*listener).Add(fn);
        c.raise(*listener);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        // The first argument has to be the listener's own object. The second is only checked to be
        // a reference, not for its type or content.
        EXPECT_EQ(calls[0].at(0).AsRef().As<engine::GameObject>(), go) << c.name;
        EXPECT_TRUE(calls[0].at(1).IsRef()) << c.name;
        // Removing the callback also matters for the test itself: it writes to a vector that ends
        // with this round, while the listener lives on. The count staying at one after another
        // raise proves the removal.
        c.field(*listener).Remove(fn);
        c.raise(*listener);
        EXPECT_EQ(calls.size(), 1u) << c.name;
    }
}

// The callback gets the collider that was touched, not the listener's own, so every recorded name
// must be Other and none Self.
TEST_F(ScriptingTest, ContactsPassTheOtherCollider) {
    auto self = engine::GameObject::Create("Self");
    auto mine = self->AddComponent<engine::Collider>();
    mine->isTrigger = true;
    auto other = engine::GameObject::Create("Other");
    auto theirs = other->AddComponent<engine::Collider>();
    auto listener = EventTriggerListener::Get(self.get());
    std::vector<std::string> seen;
    auto record = [&](const char* tag) {
        // The tag pointer is copied because the parameter is gone once record returns; the literal
        // it points to stays valid.
        return engine::MakeCallable([&seen, tag](const engine::ValueArray& a) {
            auto collider = a.at(0).AsRef().As<engine::Collider>();
            // An argument that is no collider is recorded as a question mark, so the final
            // comparison shows which event passed the wrong thing.
            seen.push_back(std::string(tag) + ":" + (collider ? collider->objectName() : "?"));
            return engine::Value();
        });
    };
    listener->onTriggerEnter.Add(record("enter"));
    listener->onTriggerExit.Add(record("exit"));
    listener->onCollisionEnter.Add(record("hit"));
    engine::ContactEvents::RaiseTriggerEnter(mine, theirs);
    engine::ContactEvents::RaiseTriggerExit(mine, theirs);
    // The collider is a trigger for the first two contacts and a solid one for the collision.
    mine->isTrigger = false;
    engine::ContactEvents::RaiseCollisionEnter(mine, theirs);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter:Other", "exit:Other", "hit:Other"}));
}

// Follows a callback through the Lua operators: plus adds it, a click runs it with the object and
// the event data, and minus takes it away. The script keeps the card, listener and function in
// globals so the C++ side can reach them.
TEST_F(ScriptingTest, ScriptsAssignAndRemoveListenerCallbacks) {
    Script("Main", R"(
function Main()
  local go = engine.GameObject.New("Card")
  local l = GameLogic.EventTriggerListener.Get(go)
  local function onClick(obj, data) clicks = (clicks or 0) + 1; lastName = obj.name; lastCount = data.clickCount end
  l.onPointerClick = l.onPointerClick + onClick
  card = go
  listener = l
  handler = onClick
end)");
    StartLua();
    auto card = Eval("card").AsRef().As<engine::GameObject>();
    ASSERT_TRUE(card);
    auto listener = EventTriggerListener::GetWithNil(card.get());
    ASSERT_TRUE(listener);
    engine::PointerEventData data;
    // Three is an unusual count, so reading it back in Lua shows that this very event data came
    // through.
    data.clickCount = 3;
    listener->OnPointerClick(data);
    EXPECT_EQ(Eval("clicks").AsInt(), 1);
    EXPECT_EQ(Eval("lastName").AsString(), "Card");
    EXPECT_EQ(Eval("lastCount").AsInt(), 3);
    // Eval is given an expression, and an assignment is a statement, so it is wrapped in a
    // function that is called on the spot.
    Eval("(function() listener.onPointerClick = listener.onPointerClick - handler end)()");
    listener->OnPointerClick(data);
    EXPECT_EQ(Eval("clicks").AsInt(), 1) << "a function wrapped twice compares equal, so it is removed";
}
