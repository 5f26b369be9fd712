/*
 * Checks the process-wide list of open start-up waits: entries are listed oldest first, closed by
 * id or by the end of a scope, and may be opened and closed from several threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/StartUpWaits.h"

namespace {

using GameLogic::ScopedStartUpWait;
using GameLogic::StartUpWaits;

std::vector<std::string> OpenWaits() {
    std::vector<std::string> names;
    for (const auto& wait : StartUpWaits::Current()) names.push_back(wait.what);
    return names;
}

TEST(StartUpWaitsTest, OpenWaitsAreListedOldestFirstUntilTheyEnd) {
    // The list is static, so entries left by earlier code would otherwise show up here.
    StartUpWaits::Clear();
    const int sdk = StartUpWaits::Begin("the SDK");
    {
        ScopedStartUpWait download("a download");
        EXPECT_EQ(OpenWaits(), (std::vector<std::string>{"the SDK", "a download"}));
    }
    EXPECT_EQ(OpenWaits(), std::vector<std::string>{"the SDK"});
    StartUpWaits::End(sdk);
    StartUpWaits::End(sdk);  // twice, and unknown ids: nothing happens
    StartUpWaits::End(0);
    EXPECT_TRUE(OpenWaits().empty());
}

TEST(StartUpWaitsTest, WaitsMayBeginAndEndOnAnyThread) {
    StartUpWaits::Clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            // The wait is the loop body, so it ends before the next one begins. The four threads
            // make 800 begin and end pairs, and a lost removal would leave an entry behind.
            for (int i = 0; i < 200; ++i) ScopedStartUpWait wait("w");
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(OpenWaits().empty());
}

}  // namespace
