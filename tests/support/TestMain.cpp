// The main of every test binary: GoogleTest's, plus the guard that keeps each test in a
// working directory of its own.
#include <gtest/gtest.h>

#include "tests/support/WorkingFolderGuard.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    marlin::testing::WorkingFolderGuard::Install();
    return RUN_ALL_TESTS();
}
