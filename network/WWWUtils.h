#pragma once
// One-call web requests for the scripts: text (GET, PUT of bytes, POST of a form given as
// "name:value;name:value"), bytes, a texture (PNG decoded into a Texture2D), an audio clip
// (Ogg Vorbis, WAV or FLAC decoded into an AudioClip) and a bundle (opened from the
// downloaded bytes). Each request is a routine on WWWManager; results go to
// two handlers taking a list of arguments: success (the body), failure ("wwwError" and the
// error text, or "TimeOut" and the elapsed seconds; the time limit is judged only after the
// request completed, and 0 or less means none). Null handlers are skipped.
// Data that cannot be decoded fails as "wwwError". Not built yet: the screenshot upload (the
// headless engine has no frame capture to take the screen from).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/GameEvent.h"
#include "platform/http/Request.h"

namespace engine {
class Coroutine;
}

class WWWUtils {
public:
    using Handler = GameLogic::GameEventHandler;

    static std::shared_ptr<engine::Coroutine> RequestText(std::string url, Handler success, Handler fail, int timeOut);
    static std::shared_ptr<engine::Coroutine> RequestText(std::string url, std::vector<uint8_t> postBytes, Handler success,
                                                          Handler fail, int timeOut);
    static std::shared_ptr<engine::Coroutine> RequestText(std::string url, const std::string& postDatas, Handler success,
                                                          Handler fail, int timeOut);
    static std::shared_ptr<engine::Coroutine> RequestBytes(std::string url, Handler success, Handler fail, int timeOut);
    // Success receives the decoded Texture2D / AudioClip / the opened AssetBundle.
    static std::shared_ptr<engine::Coroutine> RequestTexture(std::string url, Handler success, Handler fail, int timeOut);
    static std::shared_ptr<engine::Coroutine> RequestAudio(std::string url, Handler success, Handler fail, int timeOut);
    static std::shared_ptr<engine::Coroutine> RequestAssetBundle(std::string url, Handler success, Handler fail, int timeOut);

    static void StopAllWWWCoroutine();
    static void StopWWWCoroutine(const std::shared_ptr<engine::Coroutine>& routine);

    // "a:1;b;c:2:3;d:4" -> the text fields a = 1 and d = 4 (items that are not exactly
    // name:value are skipped).
    static std::vector<http::FormField> FormOf(const std::string& postDatas);
};
