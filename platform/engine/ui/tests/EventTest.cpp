/*
 * Pins down how Event calls, removes and copies its listeners, both plain C++ functions and script
 * handles held as Callable. Listeners write into local variables of the test, which then compares
 * them, so order, skipping and repeated calls show up. KeyedCallable plays the script function: it
 * records its arguments, compares by key and can turn invalid after it was added.
 */
#include "platform/engine/ui/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

// A script-like function: equal to another handle with the same key.
class KeyedCallable : public Callable {
public:
    KeyedCallable(int key, std::vector<ValueArray>* calls) : key_(key), calls_(calls) {}
    Value Call(const ValueArray& args) override {
        calls_->push_back(args);
        return {};
    }
    bool IsValid() const override { return valid; }
    bool Equals(const Callable& other) const override {
        // The cast gives null for a Callable of another class, so such a handle is unequal rather
        // than misread as a KeyedCallable.
        auto* k = dynamic_cast<const KeyedCallable*>(&other);
        return k && k->key_ == key_;
    }
    bool valid = true;

private:
    int key_;
    // Not owned; it must outlive each Call made through this handle.
    std::vector<ValueArray>* calls_;
};

TEST(EventTest, InvokesListenersInOrderAndRemovesById) {
    Event<int> e;
    std::vector<std::string> seen;
    int a = e.AddListener([&](int v) { seen.push_back("a" + std::to_string(v)); });
    e.AddListener([&](int v) { seen.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_TRUE(e.RemoveListener(a));
    EXPECT_FALSE(e.RemoveListener(a));
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(e.AddListener(Event<int>::Listener{}), 0);
    e.RemoveAllListeners();
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(EventTest, ScriptListenerGetsValuesAndIsRemovedThroughAnEqualHandle) {
    Event<bool, const std::string&> e;
    std::vector<ValueArray> calls;
    e.AddListener(std::make_shared<KeyedCallable>(7, &calls));
    e.Invoke(true, "hi");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (ValueArray{Value(true), Value("hi")}));

    EXPECT_FALSE(e.RemoveListener(std::make_shared<KeyedCallable>(8, &calls)));
    // This is a different object from the one added, yet key 7 makes it equal, so removal goes by
    // Equals and not by pointer.
    EXPECT_TRUE(e.RemoveListener(std::make_shared<KeyedCallable>(7, &calls)));
    e.Invoke(false, "gone");
    EXPECT_EQ(calls.size(), 1u);
}

TEST(EventTest, InvalidScriptListenerIsSkipped) {
    Event<> e;
    std::vector<ValueArray> calls;
    auto f = std::make_shared<KeyedCallable>(1, &calls);
    e.AddListener(f);
    f->valid = false;
    e.Invoke();
    EXPECT_TRUE(calls.empty());
}

// Changes made by a listener while the event runs: a removed listener that has not run yet is
// not called; an added one runs from the next Invoke on.
TEST(EventTest, ListenersChangedDuringInvoke) {
    Event<> e;
    std::vector<std::string> seen;
    // Captured by reference because the id exists only after the second AddListener, while the
    // first listener is built before it.
    int second = 0;
    e.AddListener([&] {
        seen.push_back("first");
        e.RemoveListener(second);
        e.AddListener([&] { seen.push_back("added"); });
    });
    second = e.AddListener([&] { seen.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    // The listener added in the first round runs now. The first listener adds one more during this
    // round, which has to wait, so "added" appears once.
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ListenerRemovingAllDuringInvokeStopsTheRest) {
    Event<> e;
    int calls = 0;
    e.AddListener([&] {
        ++calls;
        e.RemoveAllListeners();
    });
    e.AddListener([&] { ++calls; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, ThrowingListenerIsLoggedAndOthersStillRun) {
    Debug::ResetForTests();
    std::vector<LogType> logged;
    int sink = Debug::AddSink([&](LogType t, const std::string&) { logged.push_back(t); });
    Event<> e;
    bool ran = false;
    e.AddListener([] { throw std::runtime_error("boom"); });
    e.AddListener([&] { ran = true; });
    e.Invoke();
    // The sink writes into the local vector, so it must be gone before that vector goes out of
    // scope.
    Debug::RemoveSink(sink);
    EXPECT_TRUE(ran);
    EXPECT_EQ(logged, (std::vector<LogType>{LogType::Exception}));
}

// A copy keeps working on its own: the quiet setters swap an event out and back.
TEST(EventTest, CopyHasIndependentListeners) {
    Event<int> original;
    int hits = 0;
    int id = original.AddListener([&](int) { ++hits; });
    Event<int> copy = original;
    // The copy knows the listener under the same id. Hits ends at 1: a shared list would give 0,
    // and an id unknown to the copy would give 2.
    copy.RemoveListener(id);
    original.Invoke(0);
    copy.Invoke(0);
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace engine
