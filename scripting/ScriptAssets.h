#pragma once
// How the scripting host reaches assets by logical name: loads through the resources manager
// (App.ResMgr) and releases handles again. One seam, so tests can see which names are asked
// for and run without published bundles. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/TextAsset.h"

namespace GameLogic {

class ScriptAssets {
public:
    using TextLoader = std::function<std::shared_ptr<engine::TextAsset>(const std::string& name)>;
    using Unloader = std::function<void(const std::string& name)>;

    // A text asset by logical name (one handle taken), or null when unknown.
    static std::shared_ptr<engine::TextAsset> LoadText(const std::string& name);
    // Releases one handle of the named asset.
    static void UnLoadAsset(const std::string& name);

    // Replaces the resources manager (null restores it).
    static void Override(TextLoader loader, Unloader unloader);
};

}  // namespace GameLogic
