/*
 * Runs SafePath::ResolveInside over two tables: relative paths that must resolve under the root,
 * with slashes and dots normalised, and paths that must be refused with a matching error text.
 */
#include "app/SafePath.h"

#include <gtest/gtest.h>

namespace {

using GameCore::SafePath;

TEST(SafePathTest, ResolvesRelativePathsInsideTheRoot) {
    struct Case {
        const char* root;
        const char* relative;
        const char* expected;
    } cases[] = {
        {"/data/marlin/Android/", "lua/main.bundle", "/data/marlin/Android/lua/main.bundle"},
        {"/data/root", "a//b/./c.txt", "/data/root/a/b/c.txt"},
        {"/data/root", "dir\\file.txt", "/data/root/dir/file.txt"},
        {"/data/root", "..hidden/x..y", "/data/root/..hidden/x..y"},  // dots inside names are fine
    };
    for (const auto& c : cases) EXPECT_EQ(SafePath::ResolveInside(c.root, c.relative), c.expected) << c.relative;
}

TEST(SafePathTest, RefusesPathsThatEscapeWithAClearError) {
    // a\..\b is refused although it would resolve to b, still inside the root, so stepping back is
    // not allowed even when it stays within bounds. The last case passes a length of 3 because a
    // plain C string would end at the NUL and arrive as "a".
    struct Case {
        std::string relative;
        const char* errorPart;
    } cases[] = {
        {"/etc/passwd", "absolute"},  {"\\\\server\\share", "absolute"}, {"C:/Windows", "absolute"},
        {"../x", "leaves its root"},  {"a/../../x", "leaves its root"},  {"a\\..\\b", "leaves its root"},
        {"", "empty"},                {"./", "names no file"},          {std::string("a\0b", 3), "NUL"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SafePath::ResolveInside("/data/root", c.relative, &error)) << c.relative;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

}  // namespace
