#pragma once
// The engine's cache of downloaded asset bundles: one folder. Nothing stores bundles in it
// yet (bundle downloads are not built); ClearCache still empties the folder, so start-up's
// "clear the cache" works once something does. Main thread only.

#include <string>

namespace engine {

class Caching {
public:
    // Where cached bundles live; empty (the default) means there is no cache.
    static void SetCachePath(std::string directory);
    static const std::string& cachePath();
    // Deletes every cached file. False with an error log when a bundle loaded from the cache
    // is still open or a file cannot be removed; true when the cache is empty afterwards.
    static bool ClearCache();
};

}  // namespace engine
