/*
 * Reads and writes whole files byte for byte, without line-end conversion.
 */
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace marlin::testing {

std::string TestFiles::Read(const std::filesystem::path& path) {
    // A file that cannot be opened yields "", with no failure reported.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void TestFiles::Write(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches late write errors.
    out.close();
    EXPECT_TRUE(out) << "could not write the fixture file " << path;
}

}  // namespace marlin::testing
