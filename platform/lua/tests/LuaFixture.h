/*
 * Routes the state's output and script loading into plain members, so a test can inspect what
 * scripts did without touching the console or disk. SetUp installs the hooks and the loader before
 * opening the state; tests then fill scripts, run code with Eval, and read the recorded vectors.
 */
#pragma once
// Shared fixture: an open state whose errors and prints are captured.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/lua/State.h"

struct CapturedError {
    std::string message;
    std::string traceback;
};

class LuaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        state.SetErrorHook([this](const std::string& m, const std::string& t) { errors.push_back({m, t}); });
        state.SetPrintHook([this](const std::string& line) { printed.push_back(line); });
        // The name is recorded before the lookup, so failed requests are counted too.
        state.SetLoader([this](const std::string& name) -> std::optional<std::string> {
            requested.push_back(name);
            auto it = scripts.find(name);
            if (it == scripts.end()) return std::nullopt;
            return it->second;
        });
        // A fatal failure in SetUp makes gtest skip the test body, so tests can rely on an open
        // state.
        ASSERT_TRUE(state.Open());
    }

    // Runs code that must succeed and returns its first result.
    engine::Value Eval(const std::string& code) {
        engine::ValueArray results;
        EXPECT_TRUE(state.DoString(code, "=test", &results)) << (errors.empty() ? "" : errors.back().message);
        return results.empty() ? engine::Value() : results.front();
    }

    lua::State state;
    std::vector<CapturedError> errors;
    std::vector<std::string> printed;
    std::map<std::string, std::string> scripts;
    std::vector<std::string> requested;
};
