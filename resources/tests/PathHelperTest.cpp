/*
 * Checks how a bundle name becomes a full path: a file in the data directory comes first, then the
 * package folder, and names that climb out of both give an empty string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/PathHelper.h"
#include "resources/tests/ResourceTestFiles.h"

namespace {

using ResMgr::PathHelper;

class PathHelperTest : public restest::BundleFolders {};

TEST_F(PathHelperTest, DataDirectoryCopyWinsUntilItIsDeleted) {
    restest::WriteFile(data() / "ui/common.bundle", "x");
    restest::WriteFile(package() / "ui/common.bundle", "y");
    EXPECT_EQ(PathHelper::GetFullPath("ui/common.bundle"), data().string() + "/ui/common.bundle");
    std::filesystem::remove(data() / "ui/common.bundle");
    EXPECT_EQ(PathHelper::GetFullPath("ui/common.bundle"), package().string() + "/ui/common.bundle");
}

TEST_F(PathHelperTest, PackagePathIsReturnedUncheckedAndNeverEmpty) {
    EXPECT_EQ(PathHelper::GetFullPath("missing.bundle"), package().string() + "/missing.bundle");
    // A folder of that name in the data directory is not a bundle file.
    std::filesystem::create_directories(data() / "dir.bundle");
    EXPECT_EQ(PathHelper::GetFullPath("dir.bundle"), package().string() + "/dir.bundle");
}

TEST_F(PathHelperTest, NamesLeavingTheBundleFoldersResolveToNothing) {
    // The file really exists, so the empty result must come from the name and not from a missing
    // file.
    restest::WriteFile(root_ / "outside.bundle", "x");
    // The last name starts inside a folder and leaves it only at the second step up.
    for (const char* name : {"../outside.bundle", "/etc/passwd", "ui/../../outside.bundle"}) {
        EXPECT_EQ(PathHelper::GetFullPath(name), "") << name;
    }
}

}  // namespace
