/*
 * Proves that a custom exception report turns into one text file in the reports folder, and only
 * after InitBugly has succeeded. The test reports once too early, initialises, reports again, then
 * reads the file back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppConst.h"
#include "app/tests/CoreTestFixture.h"
#include "diagnostics/BuglySdkManager.h"
#include "platform/crash/CrashReporter.h"

namespace {

class BuglySdkManagerTest : public marlin::testing::CoreTest {
protected:
    void TearDown() override {
        // Drops the crash reporter's state so that one test's initialisation does not reach the
        // next.
        crash::CrashReporter::ResetForTests();
        CoreTest::TearDown();
    }
};

TEST_F(BuglySdkManagerTest, ReportsAreFilesInTheDataDirectorysReportsFolder) {
    auto bugly = GameLogic::BuglySdkManager::Instance();
    bugly->ReportCustomExp("before", "init", "");
    const auto folder = std::filesystem::path(GameLogic::BuglySdkManager::ReportsFolder());
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing before InitBugly";
    GameLogic::AppConst::Bugly_AndroidAppId = "app-77";
    ASSERT_TRUE(bugly->InitBugly());
    bugly->ReportCustomExp("LuaError", "attempt to index nil", "Game.lua:12");
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) reports.push_back(entry.path());
    // An assertion, since reports[0] is read next. A count of one also shows that the early
    // "before" report was not kept back and written after InitBugly.
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(reports[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("title: LuaError\nmessage: attempt to index nil\napp id: app-77"), std::string::npos);
    EXPECT_NE(text.str().find("stack:\nGame.lua:12"), std::string::npos);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "crash reporter: report written to " + reports[0].string()), 1)
        << "debug mode notes every report";
}

}  // namespace
