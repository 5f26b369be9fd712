/*
 * Creates the folder a test writes its files in, named after the running test and process, and
 * removes it again; file contents go through TestFiles.
 */
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/TestFiles.h"

namespace marlin::testing {

namespace {

// Outside a running test there is no test info, hence "no-test". Slashes would nest folders:
// "All/Suite.Reads/0" becomes "All_Suite.Reads_0".
std::string RunningTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view label) {
    std::string name = RunningTestName();
    if (!label.empty()) name += "." + std::string(label);
    path_ = std::filesystem::path(MARLIN_BINARY_DIR) / "test-scratch" / (name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
    EXPECT_FALSE(ec) << "could not create the scratch folder " << path_ << ": " << ec.message();
}

ScratchFolder::~ScratchFolder() {
    // The error code keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchFolder::Write(std::string_view relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    TestFiles::Write(file, bytes);
    return file;
}

std::string ScratchFolder::Read(std::string_view relative) const { return TestFiles::Read(path_ / relative); }

int ScratchFolder::CountNamesContaining(std::string_view part, std::string_view relative) const {
    int n = 0;
    std::error_code ec;
    // A missing folder sets `ec`, so the loop never starts and the count is 0.
    for (std::filesystem::directory_iterator it(path_ / relative, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace marlin::testing
