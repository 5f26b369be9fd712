#pragma once
// Opening a bundle over frames (AssetBundle::LoadFromFileAsync). The open happens on a later
// frame than the call; with a CRC to check, the file is checksummed a slice per frame first.
// Main thread only; co_await it or poll isDone.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
public:
    AssetBundleCreateRequest(std::string path, uint32_t crc, uint64_t offset);

    // The opened bundle once done; null on failure (the reason is in the error log).
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

protected:
    void Advance() override;

private:
    // Bytes checksummed per frame, so a big bundle does not stall one frame.
    static constexpr uint64_t CRC_SLICE = 8u << 20;

    bool StartChecksum();
    bool ChecksumSlice();  // true once the whole file is checksummed
    void Fail(const std::string& why);
    void OpenAndFinish();

    std::string path_;
    uint32_t expectedCrc_;
    uint64_t offset_;
    std::shared_ptr<AssetBundle> bundle_;
    std::ifstream file_;
    uint64_t remaining_ = 0;
    uint64_t total_ = 0;
    uint32_t crc_ = 0;
    bool checksumStarted_ = false;
};

}  // namespace engine
