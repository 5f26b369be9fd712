#pragma once
// Reading assets of a bundle over frames (LoadAssetAsync, LoadAllAssetsAsync): the first
// read happens on the frame after the call, and a bounded number of entries is read per frame.
// Main thread only; co_await it or poll isDone.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AsyncOperation.h"

namespace engine {

class AssetBundleRequest : public AsyncOperation {
public:
    // `entries`: candidate entries of `bundle`; with `all` every one that passes `filter` is
    // collected, otherwise the first that does.
    AssetBundleRequest(std::weak_ptr<AssetBundle> bundle, std::vector<uint64_t> entries, AssetBundle::TypeFilter filter,
                       bool all);

    // The asset read (the first for LoadAllAssetsAsync); null when none, once done.
    std::shared_ptr<Object> asset() const { return assets_.empty() ? nullptr : assets_.front(); }
    const std::vector<std::shared_ptr<Object>>& allAssets() const { return assets_; }

protected:
    void Advance() override;

private:
    static constexpr size_t ENTRIES_PER_FRAME = 16;

    std::weak_ptr<AssetBundle> bundle_;
    std::vector<uint64_t> entries_;
    AssetBundle::TypeFilter filter_;
    bool all_;
    size_t next_ = 0;
    std::vector<std::shared_ptr<Object>> assets_;
};

}  // namespace engine
