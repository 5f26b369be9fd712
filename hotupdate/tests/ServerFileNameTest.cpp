/*
 * Checks which file names from the server may be used below the data directory. IsSafe takes the
 * directory, the name and a string that receives the reason for a refusal. Two tables cover names
 * judged by their form, and the last test builds real links, because there the answer depends on
 * where a link leads.
 */
#include "hotupdate/ServerFileName.h"

#include <gtest/gtest.h>

#include "hotupdate/tests/HotupdateFixture.h"

namespace {

using hotupdate_testing::HotupdateTest;
namespace fs = std::filesystem;
using ResUpdate::ServerFileName;

class ServerFileNameTest : public HotupdateTest {};

TEST_F(ServerFileNameTest, CleanRelativeNamesPass) {
    // Two dots count only as a whole path part, so "a..b/c" passes.
    for (const char* name : {"a.bundle", "lua/scripts.bundle", "lz4/ui/常用.bundle", "files.bundle", "a..b/c", ".hidden"}) {
        std::string why;
        EXPECT_TRUE(ServerFileName::IsSafe(DataDir(), name, &why)) << name << ": " << why;
    }
}

TEST_F(ServerFileNameTest, EverythingElseIsRefusedWithTheReason) {
    // `name` is a std::string because "a\0b" needs its length given; read as a C string it would
    // end after the "a".
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty name"},
        {"/etc/passwd", "absolute"},
        {"../outside.bundle", ".."},
        {"a/../../b", ".."},
        {"a/..", ".."},
        {"a\\b.bundle", "backslash"},
        {"..\\..\\evil", "backslash"},
        {std::string("a\0b", 3), "NUL"},
        {"a\nb", "control character"},
        {"C:/windows", ""},
        {"a//b", "not a clean relative path"},
        {"./a", "not a clean relative path"},
        {"a/", "not a clean relative path"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ServerFileName::IsSafe(DataDir(), c.name, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << " -> " << why;
    }
}

TEST_F(ServerFileNameTest, ALinkLeadingOutOfTheDataDirectoryIsRefused) {
    fs::create_directories(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", DataDir() + "link");
    fs::create_directories(DataDir() + "real");
    // A link is not refused for being one: this one stays inside the data directory. Neither
    // a.bundle exists, so a name can pass before its file is there.
    fs::create_directory_symlink(DataDir() + "real", DataDir() + "inner");
    std::string why;
    EXPECT_FALSE(ServerFileName::IsSafe(DataDir(), "link/a.bundle", &why));
    EXPECT_NE(why.find("outside the data directory"), std::string::npos) << why;
    EXPECT_TRUE(ServerFileName::IsSafe(DataDir(), "inner/a.bundle", &why)) << why;
}

}  // namespace
