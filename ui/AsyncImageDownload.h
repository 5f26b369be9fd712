#pragma once
// The player's own picture: downloaded once, kept in the data folder's "ImageCache" (written
// atomically) and in memory; every later request shows the same picture. Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"

namespace engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

class AsyncImageDownload : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> myWXPic;

    // The one instance, on its own object "AsyncImageDownload" that survives scene loads.
    static std::shared_ptr<AsyncImageDownload> Instance();
    static std::shared_ptr<AsyncImageDownload> GetInstance() { return Instance(); }
    // persistent data + "/ImageCache/".
    static std::string path();
    void SetAsyncImage(const std::string& url, const std::shared_ptr<engine::Image>& image);

    const char* TypeName() const override { return "AsyncImageDownload"; }

private:
    void Init();
    engine::Routine DownloadImage(std::string url, std::weak_ptr<engine::Image> image);
    engine::Routine LoadLocalImage(std::string file, std::weak_ptr<engine::Image> image);
    void Show(const std::shared_ptr<engine::Image>& image, std::shared_ptr<engine::Texture2D> texture);
};

// The scripts' entry to the player's own picture.
class SetInternetPic {
public:
    static void SetInternetPicture(const std::string& str, const std::shared_ptr<engine::Image>& image);

    static void Describe(auto& d) {
        d.Class("SetInternetPic", "The scripts' entry to the player's own picture");
        d.StaticFunction("SetInternetPicture", "shows the player's picture from an address (kept on disk and in memory)",
                         &SetInternetPic::SetInternetPicture);
    }
};
