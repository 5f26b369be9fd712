/*
 * Opens a bundle file with its CRC check spread over Advance calls. When a CRC is expected, the
 * first call opens the stream at the offset, and each call adds at most CRC_SLICE bytes to crc_
 * until remaining_ reaches 0; the sums are then compared and the archive is opened. With an
 * expected CRC of 0 the first call opens the archive directly. Fail and OpenAndFinish are the two
 * endings, and both close the stream and call Finish.
 */
#include "platform/engine/AssetBundleCreateRequest.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleCrc.h"
#include "platform/engine/Debug.h"

namespace engine {

AssetBundleCreateRequest::AssetBundleCreateRequest(std::string path, uint32_t crc, uint64_t offset)
    : path_(std::move(path)), expectedCrc_(crc), offset_(offset) {}

void AssetBundleCreateRequest::Fail(const std::string& why) {
    Debug::LogError("Unable to open AssetBundle " + path_ + ": " + why);
    file_.close();
    Finish();
}

bool AssetBundleCreateRequest::StartChecksum() {
    checksumStarted_ = true;
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path_, ec);
    if (ec || offset_ >= size) return false;
    file_.open(path_, std::ios::binary);
    if (!file_ || !file_.seekg(static_cast<std::streamoff>(offset_))) return false;
    // Above 0 here, since an offset at or past the end was refused.
    total_ = remaining_ = size - offset_;
    return true;
}

bool AssetBundleCreateRequest::ChecksumSlice() {
    std::vector<char> buffer(1 << 20);
    uint64_t budget = CRC_SLICE;
    while (remaining_ > 0 && budget > 0) {
        auto want = static_cast<std::streamsize>(std::min<uint64_t>({buffer.size(), remaining_, budget}));
        file_.read(buffer.data(), want);
        auto got = static_cast<uint64_t>(file_.gcount());
        if (got == 0) {
            remaining_ = 0;  // the file shrank; the CRC comparison fails below
            break;
        }
        crc_ = AssetBundleCrc::Update(crc_, buffer.data(), static_cast<size_t>(got));
        remaining_ -= got;
        budget -= got;
    }
    // The checksum fills the first 0.9 of the progress, leaving the rest for the open: 4 of 8 MiB
    // read gives 0.45.
    SetProgress(total_ ? 0.9f * static_cast<float>(total_ - remaining_) / static_cast<float>(total_) : 0.9f);
    return remaining_ == 0;
}

void AssetBundleCreateRequest::OpenAndFinish() {
    file_.close();
    // The bytes were just checked against the expected CRC, when one was given.
    bundle_ = AssetBundle::OpenLogged(path_, offset_, expectedCrc_ != 0);
    Finish();
}

void AssetBundleCreateRequest::Advance() {
    if (expectedCrc_ == 0) {
        OpenAndFinish();
        return;
    }
    if (!checksumStarted_ && !StartChecksum()) {
        Fail("cannot read the file from offset " + std::to_string(offset_));
        return;
    }
    // Bytes are still left, so the next Advance continues from the stream's current position.
    if (!ChecksumSlice()) return;
    if (crc_ != expectedCrc_) {
        Fail("CRC mismatch (expected " + std::to_string(expectedCrc_) + ", got " + std::to_string(crc_) + ")");
        return;
    }
    OpenAndFinish();
}

}  // namespace engine
