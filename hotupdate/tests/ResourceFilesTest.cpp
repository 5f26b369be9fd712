/*
 * Checks that a file list written by the publishing side is read back unchanged, and that
 * containers the loader cannot use are refused with a message naming the cause. The tests build
 * real archives under the fixture's root_ folder, either through FileListBundle::Write or by
 * packing raw JSON with BundleWriter, and hand the path to ResourceFiles::Load. A refusal shows as
 * a false result, and where a reason is expected it is looked for as a substring of the error
 * text.
 */
#include "hotupdate/ResourceFiles.h"

#include <gtest/gtest.h>

#include "hotupdate/tests/HotupdateFixture.h"
#include "tools/publish/BundleWriter.h"
#include "tools/publish/FileListBundle.h"

namespace {

using hotupdate_testing::HotupdateTest;
namespace fs = std::filesystem;
using ResUpdate::ResourceFile;
using ResUpdate::ResourceFiles;

class ResourceFilesTest : public HotupdateTest {
protected:
    // A container whose "game" asset holds `json`.
    std::string ContainerWith(const std::string& json, const std::string& entry = ResourceFiles::ASSET_ENTRY) {
        // Packing the raw text bypasses FileListBundle, so JSON that a ResourceFiles object could
        // not hold still reaches the loader.
        marlin_publish::BundleWriter writer;
        writer.Add(entry, json);
        std::string bytes;
        std::string error;
        EXPECT_TRUE(writer.BuildArchive(&bytes, &error)) << error;
        // The name is the same on every call, so a second call replaces the first container and a
        // path returned earlier then names the new contents.
        const std::string path = (root_ / "list.bundle").string();
        Write(path, bytes);
        return path;
    }
};

TEST_F(ResourceFilesTest, TheWrittenContainerReadsBackEntryForEntry) {
    ResourceFiles list;
    list.version = "2.0.1";
    // The third size is 5 * 2^32 = 21474836480, which a 32-bit field would cut to 0. The entries
    // also cover a size of zero, a name outside ASCII and a gap in the ids.
    list.files = {{1, "lua/scripts.bundle", "0123456789ABCDEF", 1234},
                  {2, "ui/常用.bundle", "FEDCBA9876543210", 0},
                  {7, "big.bundle", "00000000000000AB", int64_t{5} << 32}};
    const std::string path = (root_ / "files.bundle").string();
    std::string error;
    ASSERT_TRUE(marlin_publish::FileListBundle::Write(path, list, &error)) << error;
    const auto read = ResourceFiles::Load(path, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->version, "2.0.1");
    EXPECT_EQ(read->files, list.files);
    // The bundle was closed again: a second read works (a bundle file may be open once).
    EXPECT_TRUE(ResourceFiles::Load(path, &error)) << error;
}

TEST_F(ResourceFilesTest, MalformedListsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The range cases sit on type limits: 4294967296 is 2^32 and 18446744073709551615 is 2^64 - 1,
    // which does not fit a signed 64-bit size. In the last row entry 0 is valid, so the message
    // has to carry the zero-based index of the faulty entry, files[1].
    const Case cases[] = {
        {R"([1,2])", "not a JSON object"},
        {R"({"version":"1"})", "\"files\" is not an array"},
        {R"({"files":{}})", "\"files\" is not an array"},
        {R"({"version":3,"files":[]})", "\"version\" is not a string"},
        {R"({"files":[7]})", "files[0]: not an object"},
        {R"({"files":[{"fileName":"a","crc":"X","size":1}]})", "files[0]: \"id\" is not an integer"},
        {R"({"files":[{"id":1,"fileName":2,"crc":"X","size":1}]})", "\"fileName\" is not a string"},
        {R"({"files":[{"id":1,"fileName":"a","size":1}]})", "\"crc\" is not a string"},
        {R"({"files":[{"id":1,"fileName":"a","crc":"X","size":"1"}]})", "\"size\" is not an integer"},
        {R"({"files":[{"id":1,"fileName":"a","crc":"X","size":1.5}]})", "\"size\" is not an integer"},
        {R"({"files":[{"id":1,"fileName":"a","crc":"X","size":-1}]})", "\"size\" is negative"},
        {R"({"files":[{"id":4294967296,"fileName":"a","crc":"X","size":1}]})", "\"id\" is out of range"},
        {R"({"files":[{"id":1,"fileName":"a","crc":"X","size":18446744073709551615}]})", "\"size\" is out of range"},
        {R"({"files":[{"id":1,"fileName":"a","crc":"X","size":1},{"id":2}]})", "files[1]"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps a reason left by the previous one from satisfying the
        // search below.
        std::string error;
        EXPECT_FALSE(ResourceFiles::Load(ContainerWith(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST_F(ResourceFilesTest, UnreadableContainersAreRefused) {
    std::string error;
    EXPECT_FALSE(ResourceFiles::Load((root_ / "absent.bundle").string(), &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;

    const std::string garbage = (root_ / "garbage.bundle").string();
    Write(garbage, std::string(300, 'x'));
    EXPECT_FALSE(ResourceFiles::Load(garbage, &error));
    EXPECT_NE(error.find("not a readable file-list bundle"), std::string::npos) << error;

    EXPECT_FALSE(ResourceFiles::Load(ContainerWith(R"({"files":[]})", "other.asset"), &error));
    EXPECT_NE(error.find("no \"game\" asset"), std::string::npos) << error;

    // The other bundles' layout (a 128-byte prefix before the archive) is not the list's.
    const std::string archive = Read(ContainerWith(R"({"files":[]})"));
    const std::string prefixed = (root_ / "prefixed.bundle").string();
    Write(prefixed, marlin_publish::BundleWriter::BuildPrefix(archive) + archive);
    // For this case and the truncated one only the refusal is fixed; the wording of the error is
    // left open.
    EXPECT_FALSE(ResourceFiles::Load(prefixed, &error));

    const std::string truncated = (root_ / "truncated.bundle").string();
    Write(truncated, archive.substr(0, archive.size() / 2));
    EXPECT_FALSE(ResourceFiles::Load(truncated, &error));
}

}  // namespace
