#pragma once
// One-shot listeners of a bundle loader's end of loading. Invoke hands the current listeners
// over before calling them, so a listener may add or clear listeners safely. Main thread only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ResMgr {

class AssetBundleLoader;

class ABLoaderEvent {
public:
    using Listener = std::function<void(const std::shared_ptr<AssetBundleLoader>&)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    // Calls every listener once, in the order added, and forgets them all.
    void InvokeAndClear(const std::shared_ptr<AssetBundleLoader>& loader) {
        std::vector<Listener> current = std::exchange(listeners_, {});
        for (auto& listener : current) listener(loader);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace ResMgr
