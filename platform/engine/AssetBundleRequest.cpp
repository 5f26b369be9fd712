/*
 * Each Advance locks the weakly held bundle, loads a bounded run of candidates from next_ onward
 * and keeps those the filter accepts. Without all_ it finishes at the first match.
 */
#include "platform/engine/AssetBundleRequest.h"

#include "platform/engine/Debug.h"

namespace engine {

AssetBundleRequest::AssetBundleRequest(std::weak_ptr<AssetBundle> bundle, std::vector<uint64_t> entries,
                                       AssetBundle::TypeFilter filter, bool all)
    : bundle_(std::move(bundle)), entries_(std::move(entries)), filter_(std::move(filter)), all_(all) {}

void AssetBundleRequest::Advance() {
    auto bundle = bundle_.lock();
    if (!bundle || !bundle->isLoaded()) {
        // Assets collected before the unload stay available; the error is logged only when entries
        // were still unread.
        if (next_ < entries_.size()) Debug::LogError("AssetBundle unloaded while its assets were being read");
        Finish();
        return;
    }
    for (size_t n = 0; n < ENTRIES_PER_FRAME && next_ < entries_.size(); ++n) {
        auto asset = bundle->LoadEntry(entries_[next_++]);
        if (asset && (!filter_ || filter_(*asset))) {
            assets_.push_back(std::move(asset));
            if (!all_) {
                Finish();
                return;
            }
        }
    }
    // Progress counts entries tried, not assets kept: 16 of 40 gives 0.4. An empty list would
    // divide by zero, hence the fixed 1.0.
    SetProgress(entries_.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(entries_.size()));
    if (next_ >= entries_.size()) Finish();
}

}  // namespace engine
