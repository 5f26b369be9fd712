// Script functions as effect callbacks: what a condition's result means, the repeat count an
// action gets, and functions whose state has closed.
#include <gtest/gtest.h>

#include "effects/ScriptFunctions.h"
#include "platform/engine/Value.h"

namespace {

// A callable that records its calls, returns a fixed result and can be marked closed.
struct Probe : engine::Callable {
    engine::Value Call(const engine::ValueArray& args) override {
        ++calls;
        last = args;
        return result;
    }
    bool IsValid() const override { return valid; }
    engine::Value result;
    engine::ValueArray last;
    int calls = 0;
    bool valid = true;
};

TEST(ScriptFunctionsTest, ConditionResults) {
    const std::pair<engine::Value, bool> cases[] = {
        {engine::Value(true), true}, {engine::Value(false), false}, {engine::Value(), false},
        {engine::Value(0), true},    {engine::Value("no"), true},
    };
    for (const auto& [result, met] : cases) {
        auto probe = std::make_shared<Probe>();
        probe->result = result;
        EXPECT_EQ(Corvane::ScriptCondition(probe)(), met) << result.TypeName();
    }
}

TEST(ScriptFunctionsTest, ActionsGetTheCountAndClosedFunctionsDoNothing) {
    auto probe = std::make_shared<Probe>();
    Corvane::ScriptCountedAction(probe)(2);
    ASSERT_EQ(probe->last.size(), 1u);
    EXPECT_EQ(probe->last[0].AsInt(), 2);
    Corvane::ScriptAction(probe)();
    EXPECT_TRUE(probe->last.empty());
    EXPECT_EQ(probe->calls, 2);

    probe->valid = false;
    Corvane::ScriptAction(probe)();
    Corvane::ScriptCountedAction(probe)(1);
    EXPECT_TRUE(Corvane::ScriptCondition(probe)()) << "nothing waits on a closed state";
    EXPECT_EQ(probe->calls, 2);
    EXPECT_EQ(Corvane::ScriptAction(nullptr), nullptr);
}

}  // namespace
