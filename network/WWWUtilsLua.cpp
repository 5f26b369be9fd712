// Lua binding of WWWUtils (global): text, byte, texture, audio and bundle requests and the
// screenshot upload; byte bodies cross as byte strings, a nil info leaves the field out.
#include "network/NetworkBindingsLua.h"
#include "network/WWWUtils.h"
#include "platform/engine/Coroutine.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Every entry goes through a lambda that spells out its C++ signature, except StopAllWWWCoroutine,
// which is bound by address. Change a lambda's parameters together with the scripts that call it,
// since their order is the script-side contract.
void RegisterWWWUtilsBindings(lua::State& state) {
    using Fn = engine::CallablePtr;
    // WWWRoutine is registered without members, so a script can hold one as a handle and pass it
    // to StopWWWCoroutine but finds nothing to call on it.
    lua::Binder(state)
        .BeginClass<engine::Coroutine>("WWWRoutine")
        .EndClass()
        .BeginClass<WWWUtils>("WWWUtils")
        .AddStaticFunction(
            "RequestText", [](const std::string& url, Fn s, Fn f, int t) { return WWWUtils::RequestText(url, s, f, t); },
            [](const std::string& url, const std::string& postDatas, Fn s, Fn f, int t) {
                // Second form under the same name: five arguments with the post data after the
                // url, against four without it.
                return WWWUtils::RequestText(url, postDatas, s, f, t);
            })
        .AddStaticFunction("RequestTextPut",
                           [](const std::string& url, const engine::Bytes& body, Fn s, Fn f, int t) {
                               // Copying the range into a byte vector keeps zero bytes and selects
                               // the RequestText overload that takes a vector instead of the
                               // string one.
                               return WWWUtils::RequestText(url, std::vector<uint8_t>(body.data.begin(), body.data.end()), s, f, t);
                           })
        .AddStaticFunction("RequestBytes",
                           [](const std::string& url, Fn s, Fn f, int t) { return WWWUtils::RequestBytes(url, s, f, t); })
        .AddStaticFunction("RequestTexture",
                           [](const std::string& url, Fn s, Fn f, int t) { return WWWUtils::RequestTexture(url, s, f, t); })
        .AddStaticFunction("RequestAudio",
                           [](const std::string& url, Fn s, Fn f, int t) { return WWWUtils::RequestAudio(url, s, f, t); })
        .AddStaticFunction("RequestAssetBundle",
                           [](const std::string& url, Fn s, Fn f, int t) { return WWWUtils::RequestAssetBundle(url, s, f, t); })
        .AddStaticFunction("UploadScreenShot",
                           [](const std::string& picName, const std::string& storagePath, const std::string& uploadUrl,
                              int picWidth, int picHeight, int startPosX, int startPoxY, std::optional<std::string> info,
                              Fn secuessScreenShot, Fn failScreenShot, Fn secuessUpload, Fn failUpload, int timeOut) {
                               // The four callbacks share one type, so the compiler would not
                               // notice a swap: screenshot success and failure come first, then
                               // upload success and failure. info is a by-value parameter, so it
                               // can be moved on.
                               return WWWUtils::UploadScreenShot(picName, storagePath, uploadUrl, picWidth, picHeight,
                                                                 startPosX, startPoxY, std::move(info), secuessScreenShot,
                                                                 failScreenShot, secuessUpload, failUpload, timeOut);
                           })
        .AddStaticFunction("StopAllWWWCoroutine", &WWWUtils::StopAllWWWCoroutine)
        .AddStaticFunction("StopWWWCoroutine", [](std::shared_ptr<engine::Coroutine> r) { WWWUtils::StopWWWCoroutine(r); })
        .EndClass();
}

}  // namespace GameLogic
