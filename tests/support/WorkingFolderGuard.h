#pragma once
// Gives every test a working directory of its own, empty, and fails the test that creates
// anything in it. CTest runs the tests of one binary as parallel processes in one folder, so a
// test writing through a relative path (the engine's default "PersistentData", say) would race
// its neighbours; here such a write is a loud, repeatable failure naming the file instead.
// Installed once by the shared test main; main thread of the test process.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace marlin::testing {

class WorkingFolderGuard : public ::testing::EmptyTestEventListener {
public:
    // Puts the guard before the result printer's end-of-test line, so a failure it adds shows
    // under the test it belongs to.
    static void Install();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    std::vector<std::string> NamesCreated();
    void Leave();

    std::filesystem::path previous_;
    std::filesystem::path folder_;
    int watch_ = -1;  // inotify descriptor watching folder_, -1 when not watching
};

}  // namespace marlin::testing
