#pragma once
// One-call web requests for the scripts: text (GET, PUT of bytes, POST of a form given as
// "name:value;name:value"), and bytes. Each request is a routine on WWWManager; results go to
// two handlers taking a list of arguments: success (the body), failure ("wwwError" and the
// error text, or "TimeOut" and the elapsed seconds; the time limit is judged only after the
// request completed, and 0 or less means none). Null handlers are skipped.
// Not built yet: texture, audio clip, bundle requests and the screenshot upload (the engine
// has no texture, audio clip or frame-capture model for them to fill).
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

    static void StopAllWWWCoroutine();
    static void StopWWWCoroutine(const std::shared_ptr<engine::Coroutine>& routine);

    // "a:1;b;c:2:3;d:4" -> the text fields a = 1 and d = 4 (items that are not exactly
    // name:value are skipped).
    static std::vector<http::FormField> FormOf(const std::string& postDatas);
};
