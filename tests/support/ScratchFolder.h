#pragma once
// A per-test scratch folder: "<build>/test-scratch/<suite>.<test>-<pid>", created empty when the
// test starts and removed with everything in it when the object goes. Parameterised test names
// have their slashes replaced, so every test (and every parallel test process) gets its own.
// Main thread of the test.

#include <filesystem>
#include <string>
#include <string_view>

namespace marlin::testing {

class ScratchFolder {
public:
    // For the running test; `label` (optional) tells several folders of one test apart.
    explicit ScratchFolder(std::string_view label = "");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }
    // `relative` below the folder as a string, for the APIs that take one.
    std::string P(std::string_view relative) const { return (path_ / relative).string(); }

    // Writes a file below the folder, creating its folders; returns its path.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
    // The whole of a file below the folder ("" when missing).
    std::string Read(std::string_view relative) const;
    // Entries directly in `relative` ("" = the folder) whose name contains `part`.
    int CountNamesContaining(std::string_view part, std::string_view relative = "") const;

private:
    std::filesystem::path path_;
};

}  // namespace marlin::testing
