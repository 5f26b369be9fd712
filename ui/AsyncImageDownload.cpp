/*
 * Puts one picture into UI images and remembers it in memory and on disk. SetAsyncImage uses the
 * sprite in memory if there is one, otherwise starts a coroutine that reads the cache file or
 * downloads the URL. Both coroutines decode the data and finish in Show, which fills the memory
 * copy that later calls use.
 */
#include "ui/AsyncImageDownload.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"
#include "platform/engine/ui/Image.h"
#include "ui/ImageDownloadManager.h"

namespace {
// Weak, so that this variable does not keep a destroyed component alive.
std::weak_ptr<AsyncImageDownload> g_instance;
}

std::shared_ptr<AsyncImageDownload> AsyncImageDownload::Instance() {
    // Others may still hold a pointer to a destroyed component, so a successful lock alone is not
    // enough. In that case a new object is made.
    if (auto live = g_instance.lock(); live && !live->IsDestroyed()) return live;
    auto go = engine::GameObject::Create("AsyncImageDownload");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto created = go->AddComponent<AsyncImageDownload>();
    created->Init();
    g_instance = created;
    return created;
}

std::string AsyncImageDownload::path() { return engine::Application::persistentDataPath() + "/ImageCache/"; }

void AsyncImageDownload::Init() {
    std::error_code ec;
    // An existing folder is not an error here. A real failure is only logged, and pictures can
    // still be shown from memory.
    std::filesystem::create_directories(path(), ec);
    if (ec) engine::Debug::LogError("AsyncImageDownload: cannot make " + path() + ": " + ec.message());
    myWXPic = nullptr;
}

void AsyncImageDownload::SetAsyncImage(const std::string& url, const std::shared_ptr<engine::Image>& image) {
    if (!image) return;
    // The URL plays no part once a picture is in memory: whichever one was shown last is used.
    // Calls made before that each start their own coroutine.
    if (myWXPic) {
        image->sprite = myWXPic;
        return;
    }
    const std::string file = path() + std::to_string(GameLogic::ImageDownloadManager::HashOf(url));
    if (std::filesystem::exists(file)) StartCoroutine(LoadLocalImage(file, image));
    else StartCoroutine(DownloadImage(url, image));
}

// The sprite is stored even when the image has gone in the meantime, so the finished load still
// serves the next caller.
void AsyncImageDownload::Show(const std::shared_ptr<engine::Image>& image, std::shared_ptr<engine::Texture2D> texture) {
    myWXPic = engine::Sprite::Create(std::move(texture), {0, 0});
    if (image && !image->IsDestroyed()) image->sprite = myWXPic;
}

// The URL is taken by value because the coroutine outlives the call that started it. The image is
// held weakly, so a closed panel is not kept alive by a slow download.
engine::Routine AsyncImageDownload::DownloadImage(std::string url, std::weak_ptr<engine::Image> image) {
    // Must be built exactly as in SetAsyncImage, or the saved file would not be found next time.
    const std::string file = path() + std::to_string(GameLogic::ImageDownloadManager::HashOf(url));
    engine::Debug::Log("downloading new image:" + file);
    auto web = engine::WebRequest::Get(url);
    co_await web->SendWebRequest();
    if (web->result() != engine::WebRequest::Result::Success) {
        engine::Debug::LogError("Download Error: " + web->error());
        co_return;
    }
    // Decoding comes before saving, so data that is not a picture does not reach the cache.
    auto texture = engine::ImageCodec::Decode(web->downloadHandler().data());
    if (!texture) {
        engine::Debug::LogError("Download Error: the picture data could not be decoded");
        co_return;
    }
    // Kept as PNG, written whole or not at all.
    const std::string png = texture->EncodeToPNG();
    std::string what;
    if (png.empty() || engine::AtomicFileWriter::WriteFile(file, png, &what))
        engine::Debug::LogError("AsyncImageDownload: cache file not written (" + what + ")");
    Show(image.lock(), texture);
}

engine::Routine AsyncImageDownload::LoadLocalImage(std::string file, std::weak_ptr<engine::Image> image) {
    auto web = engine::WebRequest::Get("file:///" + file);
    co_await web->SendWebRequest();
    if (web->result() != engine::WebRequest::Result::Success) {
        engine::Debug::LogError("Load Local Error: " + web->error());
        co_return;
    }
    auto texture = engine::ImageCodec::Decode(web->downloadHandler().data());
    if (!texture) {
        engine::Debug::LogError("Load Local Error: the cached picture could not be decoded");
        co_return;
    }
    Show(image.lock(), texture);
}

void SetInternetPic::SetInternetPicture(const std::string& str, const std::shared_ptr<engine::Image>& image) {
    AsyncImageDownload::Instance()->SetAsyncImage(str, image);
}
