/*
 * Supplies the bytes and folders that the resource tests work on. WriteBundle joins the prefix to
 * the archive from MakeZip and stores both through WriteFile, which can also write deliberately
 * broken files. BundleFolders points the global paths at its scratch folders in SetUp and clears
 * them in TearDown.
 */
#pragma once
// Test helpers: a scratch folder pair (data directory, package) wired into ResConfig, and a
// bundle writer (prefix bytes, then a ZIP archive) independent of the publishing tool.

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "resources/ResConfig.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"

namespace restest {

inline std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &ze);
    // Closing the archive drops its reference to the source; this extra one keeps the written
    // bytes readable afterwards.
    zip_source_keep(src);
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the data with the caller and libzip reads it only on closing,
        // so entries must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written into src here, so its size and bytes can be read only after this
    // call.
    zip_close(za);
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&ze);
    return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    marlin::testing::TestFiles::Write(path, bytes);
}

// Prefix of junk: readers must ignore it.
inline void WriteBundle(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    WriteFile(path, std::string(ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH, '\x5a') + MakeZip(entries));
}

class BundleFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data());
        std::filesystem::create_directories(package());
        // Names are appended directly to these paths, so the final slash is needed.
        ResMgr::ResConfig::PersistentDataPath = data().string() + "/";
        ResMgr::ResConfig::StreamPath = package().string() + "/";
    }
    void TearDown() override {
        ResMgr::ResConfig::PersistentDataPath.clear();
        ResMgr::ResConfig::StreamPath.clear();
    }
    std::filesystem::path data() const { return root_ / "data"; }
    std::filesystem::path package() const { return root_ / "package"; }

    marlin::testing::ScratchFolder scratch_;
    // Refers into scratch_, so it has to be declared after it.
    const std::filesystem::path& root_ = scratch_.path();
};

}  // namespace restest
