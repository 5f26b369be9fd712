/*
 * Fetches pictures one by one: SetImage answers from the cache or queues a request, Update takes
 * the oldest request when nothing is running, and Download decodes the picture, shows it and
 * caches the sprite. isDownloading is the gate between Update and Download, so the failure
 * branches also run on to the line that clears it; Reset clears it too, because a stopped
 * coroutine never gets there. Requests hold their image weakly, so waiting does not keep it alive.
 */
#include "ui/ImageDownloadManager.h"

#include "platform/engine/Coroutine.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"
#include "platform/engine/ui/Image.h"

namespace GameLogic {

int32_t ImageDownloadManager::HashOf(const std::string& address) {
    // FNV-1a: the same key in every run, so the decimal key can name a cache file.
    uint32_t h = 2166136261u;
    for (unsigned char c : address) {
        h ^= c;
        h *= 16777619u;
    }
    // The cast can give a negative key: "a" hashes to 0xE40C292C, which becomes -468965076.
    return static_cast<int32_t>(h);
}

void ImageDownloadManager::SetImage(const std::string& url, engine::GameObject* obj, bool isSelf) {
    if (url.empty()) {
        engine::Debug::LogWarning("ImageDownload  Url is Empty");
        return;
    }
    if (!obj) {
        engine::Debug::LogWarning("ImageDownload  GameObject is Empty");
        return;
    }
    if (auto image = obj->GetComponent<engine::Image>()) SetImage(url, image, isSelf);
}

void ImageDownloadManager::SetImage(const std::string& url, const std::shared_ptr<engine::Image>& image, bool isSelfImg) {
    if (url.empty()) {
        engine::Debug::LogWarning("ImageDownload  Url is Empty");
        return;
    }
    if (!image) {
        engine::Debug::LogWarning("ImageDownload  image is Empty");
        return;
    }
    if (const ImageDownloader* cached = GetImage(HashOf(url))) {
        image->sprite = cached->sprite;
        return;
    }
    // The queue is not searched for the same address, so two calls for an ordinary picture before
    // the first download ends both download it, and the cache then has two entries with one key.
    request.push_back({url, image, isSelfImg});
}

// The pointer leads into selfImage or picList and is good only until that one changes.
const ImageDownloader* ImageDownloadManager::GetImage(int32_t code) const {
    if (selfImage && selfImage->code == code) return &*selfImage;
    for (const auto& entry : picList)
        if (entry.code == code) return &entry;
    return nullptr;
}

void ImageDownloadManager::Update() {
    if (isDownloading || request.empty()) return;
    ImageDownloadRequest next = std::move(request.front());
    request.pop_front();
    // Makes room before the download: 200 entries drop to 199, and the new one brings them back to
    // 200. The sprite is marked destroyed explicitly, as an image may still refer to it.
    if (static_cast<int>(picList.size()) >= maxCacheSpriteCount) {
        if (picList.front().sprite) picList.front().sprite->MarkDestroyed();
        picList.erase(picList.begin());
    }
    running_ = StartCoroutine(Download(std::move(next)));
}

engine::Routine ImageDownloadManager::Download(ImageDownloadRequest req) {
    isDownloading = true;
    engine::Debug::LogWarning("Image Download Url: " + req.address);
    auto web = engine::WebRequest::Get(req.address);
    co_await web->SendWebRequest();
    if (web->result() != engine::WebRequest::Result::Success) {
        engine::Debug::LogWarning(req.address + " Image Download Error: " + web->error());
    } else if (auto texture = engine::ImageCodec::Decode(web->downloadHandler().data()); !texture) {
        engine::Debug::LogWarning(req.address + " Texture is null");
    } else {
        auto sprite = engine::Sprite::Create(texture, {0, 0});
        // The image may be gone by now; the sprite is cached all the same, for the next SetImage.
        if (auto target = req.imgTarget.lock(); target && !target->IsDestroyed()) target->sprite = sprite;
        ImageDownloader entry{HashOf(req.address), sprite};
        if (req.isSelf) {
            if (selfImage && selfImage->sprite) selfImage->sprite->MarkDestroyed();
            selfImage = entry;
        } else {
            picList.push_back(entry);
        }
    }
    web->Dispose();
    isDownloading = false;
    running_ = nullptr;
}

void ImageDownloadManager::ClearAllSpriteCache() {
    if (selfImage && selfImage->sprite) selfImage->sprite->MarkDestroyed();
    selfImage.reset();
    for (auto& entry : picList)
        if (entry.sprite) entry.sprite->MarkDestroyed();
    picList.clear();
}

void ImageDownloadManager::Reset() {
    engine::Debug::Log("[ImageDownloadManager] Reset");
    // Stop the coroutine before clearing, or it could still add its sprite to the emptied cache.
    if (running_) StopCoroutine(running_);
    running_ = nullptr;
    ClearAllSpriteCache();
    isDownloading = false;
    request.clear();
}

}  // namespace GameLogic
