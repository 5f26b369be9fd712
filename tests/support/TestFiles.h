#pragma once
// Reading and writing whole files in tests, where the code under test is not the one writing:
// fixtures set up content with Write and check results with Read.

#include <filesystem>
#include <string>
#include <string_view>

namespace marlin::testing {

class TestFiles {
public:
    // The whole of `path`, bytes as they are ("" when missing or unreadable).
    static std::string Read(const std::filesystem::path& path);
    // Replaces `path` with `bytes`, creating its folders; fails the test when it cannot.
    static void Write(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace marlin::testing
