#pragma once
// One-call web requests for the scripts: text (GET, PUT of bytes, POST of a form given as
// "name:value;name:value"), bytes, a texture (PNG decoded into a Texture2D), an audio clip
// (Ogg Vorbis, WAV or FLAC decoded into an AudioClip) and a bundle (opened from the
// downloaded bytes). Each request is a routine on WWWManager; results go to
// two handlers taking a list of arguments: success (the body), failure ("wwwError" and the
// error text, or "TimeOut" and the elapsed seconds; the time limit is judged only after the
// request completed, and 0 or less means none). Null handlers are skipped.
// Data that cannot be decoded fails as "wwwError". UploadScreenShot captures part of the
// screen's frame (ScreenFrame), saves it as PNG and posts it.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameEvent.h"
#include "platform/engine/Value.h"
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

    // At the end of the current frame (the next one's when called at a frame's end or outside
    // a frame): copies the screen rectangle at (startPosX, startPoxY) (pixels, origin
    // bottom-left) of picWidth x picHeight into an RGB texture, encodes it as PNG, posts the form
    // "info" (only when given), "picName" and the file "post" to uploadUrl (secuessUpload is
    // called without arguments, failUpload as any request's failure handler, timeOut as
    // theirs), writes the PNG to storagePath + "/" + picName (replacing it atomically) and calls
    // secuessScreenShot with that path. A failure there calls failScreenShot with its message;
    // an upload already started goes on. Refused the same way, before anything is captured or
    // sent: a non-positive size, a rectangle not wholly on the screen, and a picName that is not
    // a plain file name (empty, ".", "..", or holding a path separator or NUL).
    // Returns the capturing routine; null when WWWManager cannot host it.
    static std::shared_ptr<engine::Coroutine> UploadScreenShot(std::string picName, std::string storagePath,
                                                               std::string uploadUrl, int picWidth, int picHeight,
                                                               int startPosX, int startPoxY, std::optional<std::string> info,
                                                               Handler secuessScreenShot, Handler failScreenShot,
                                                               Handler secuessUpload, Handler failUpload, int timeOut);
    // True for a name that can only name a file directly inside its folder.
    static bool IsPlainFileName(const std::string& name);

    static void StopAllWWWCoroutine();
    static void StopWWWCoroutine(const std::shared_ptr<engine::Coroutine>& routine);

    // "a:1;b;c:2:3;d:4" -> the text fields a = 1 and d = 4 (items that are not exactly
    // name:value are skipped).
    static std::vector<http::FormField> FormOf(const std::string& postDatas);

    // Byte bodies cross as byte strings; a nil info leaves the field out.
    static void Describe(auto& d) {
        using W = WWWUtils;
        using Fn = engine::CallablePtr;
        d.Class("WWWUtils", "One-call web requests for the scripts, each a routine with success and failure handlers");
        d.StaticFunction(
            "RequestText", "a text GET, or with postDatas (\"name:value;...\") a form POST",
            [](const std::string& url, Fn s, Fn f, int t) { return W::RequestText(url, s, f, t); },
            [](const std::string& url, const std::string& postDatas, Fn s, Fn f, int t) {
                return W::RequestText(url, postDatas, s, f, t);
            });
        d.StaticFunction("RequestTextPut", "a PUT of a byte string; success gets the answer's text",
                         [](const std::string& url, const engine::Bytes& body, Fn s, Fn f, int t) {
                             return W::RequestText(url, std::vector<uint8_t>(body.data.begin(), body.data.end()), s, f, t);
                         });
        d.StaticFunction("RequestBytes", "a GET whose success gets the body's bytes",
                         [](const std::string& url, Fn s, Fn f, int t) { return W::RequestBytes(url, s, f, t); });
        d.StaticFunction("RequestTexture", "a GET whose success gets the decoded texture",
                         [](const std::string& url, Fn s, Fn f, int t) { return W::RequestTexture(url, s, f, t); });
        d.StaticFunction("RequestAudio", "a GET whose success gets the decoded audio clip",
                         [](const std::string& url, Fn s, Fn f, int t) { return W::RequestAudio(url, s, f, t); });
        d.StaticFunction("RequestAssetBundle", "a GET whose success gets the opened bundle",
                         [](const std::string& url, Fn s, Fn f, int t) { return W::RequestAssetBundle(url, s, f, t); });
        d.StaticFunction("UploadScreenShot", "captures part of the screen, saves it as PNG and posts it",
                         [](const std::string& picName, const std::string& storagePath, const std::string& uploadUrl,
                            int picWidth, int picHeight, int startPosX, int startPoxY, std::optional<std::string> info,
                            Fn secuessScreenShot, Fn failScreenShot, Fn secuessUpload, Fn failUpload, int timeOut) {
                             return W::UploadScreenShot(picName, storagePath, uploadUrl, picWidth, picHeight, startPosX,
                                                        startPoxY, std::move(info), secuessScreenShot, failScreenShot,
                                                        secuessUpload, failUpload, timeOut);
                         });
        d.StaticFunction("StopAllWWWCoroutine", "stops every running request", &W::StopAllWWWCoroutine);
        d.StaticFunction("StopWWWCoroutine", "stops one running request",
                         [](std::shared_ptr<engine::Coroutine> r) { W::StopWWWCoroutine(r); });
    }
};
