#pragma once
// Pictures from the network for UI images: requests queue up and download one at a time; each
// picture becomes a sprite kept in a memory cache of 200 (oldest evicted first), the player's
// own picture apart. Cache keys are a 32-bit hash of the address. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"

namespace engine {
class Coroutine;
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace GameLogic {

struct ImageDownloader {
    int32_t code = 0;
    std::shared_ptr<engine::Sprite> sprite;
};

struct ImageDownloadRequest {
    std::string address;
    std::weak_ptr<engine::Image> imgTarget;
    bool isSelf = false;
};

class ImageDownloadManager : public GameCore::BehaviourSingleton<ImageDownloadManager> {
public:
    static constexpr int maxCacheSpriteCount = 200;
    static constexpr int clearSpriteCount = 5;  // kept for scripts; not used
    static inline bool isDownloading = false;

    std::vector<ImageDownloader> picList;  // oldest first
    std::optional<ImageDownloader> selfImage;
    std::deque<ImageDownloadRequest> request;

    // An empty address or a missing target is warned about and ignored. A cached picture is
    // shown at once; otherwise the request joins the queue (again for every call).
    void SetImage(const std::string& url, engine::GameObject* obj, bool isSelf);
    void SetImage(const std::string& url, const std::shared_ptr<engine::Image>& image, bool isSelfImg);
    // Stops the running download and empties the cache and the queue.
    void Reset();
    void ClearAllSpriteCache();
    void ClearSpriteCache() { ClearAllSpriteCache(); }
    // The cached entry for a key: the player's own picture first, then the cache oldest first.
    const ImageDownloader* GetImage(int32_t code) const;
    // The cache key of an address (stable across runs: it also names files on disk).
    static int32_t HashOf(const std::string& address);

    const char* TypeName() const override { return "ImageDownloadManager"; }

    static void Describe(auto& d) {
        using M = ImageDownloadManager;
        d.Class("GameLogic.ImageDownloadManager", "Queued picture downloads for UI images, with a sprite cache",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the manager, created on first use", [] { return ImageDownloadManager::Instance(); });
        d.Method("SetImage", "shows the picture at an address in an image (or the image on an object), downloading it when not cached",
                 [](ImageDownloadManager& m, const std::string& url, std::shared_ptr<engine::Image> image, bool self) {
                     m.SetImage(url, image, self);
                 },
                 [](ImageDownloadManager& m, const std::string& url, engine::GameObject* go, bool self) {
                     m.SetImage(url, go, self);
                 });
        d.Method("Reset", "stops the running download and empties the cache and the queue", &M::Reset);
    }

protected:
    void Update() override;

private:
    engine::Routine Download(ImageDownloadRequest req);
    std::shared_ptr<engine::Coroutine> running_;
};

}  // namespace GameLogic
