#pragma once
// Where UI components load the assets they name (sprites, materials): the resources manager,
// unless a test or a tool installs another loader. Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Object;
}

class UiAssets {
public:
    using Loader = std::function<std::shared_ptr<engine::Object>(const std::string&)>;
    // Null restores the resources manager.
    static void SetLoader(Loader loader);
    // One handle of the named asset, null when it cannot be loaded.
    static std::shared_ptr<engine::Object> Load(const std::string& name);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Load(name));
    }
};
