#include "network/WWWUtils.h"

#include "network/WWWManager.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace {

enum class ResultKind { Text, Bytes, Texture, Audio, Bundle };

void Notify(const WWWUtils::Handler& handler, const engine::ValueArray& args) {
    if (handler && handler->IsValid()) handler->Call(args);
}

engine::Routine RequestRoutine(std::shared_ptr<engine::WebRequest> request, ResultKind kind, WWWUtils::Handler success,
                               WWWUtils::Handler fail, int timeOut) {
    const double start = engine::Time::realtimeSinceStartup();
    co_await request->SendWebRequest();
    if (request->result() != engine::WebRequest::Result::Success) {
        Notify(fail, {engine::Value("wwwError"), engine::Value(request->error())});
        co_return;
    }
    const double elapsed = engine::Time::realtimeSinceStartup() - start;
    if (timeOut > 0 && elapsed > timeOut) {
        Notify(fail, {engine::Value("TimeOut"), engine::Value(static_cast<float>(elapsed))});
        co_return;
    }
    const std::string& body = request->downloadHandler().data();
    switch (kind) {
        case ResultKind::Text: Notify(success, {engine::Value(request->downloadHandler().text())}); break;
        case ResultKind::Bytes: Notify(success, {engine::Value(engine::Bytes{body})}); break;
        case ResultKind::Texture: {
            auto texture = std::make_shared<engine::Texture2D>(0, 0);
            if (!texture->LoadImage(body)) {
                Notify(fail, {engine::Value("wwwError"), engine::Value("texture data could not be decoded")});
                break;
            }
            Notify(success, {engine::Value::FromObject(texture)});
            break;
        }
        case ResultKind::Audio: {
            auto clip = engine::AudioClip::FromEncoded(request->url(), body);
            if (!clip) {
                Notify(fail, {engine::Value("wwwError"), engine::Value("audio data could not be decoded")});
                break;
            }
            Notify(success, {engine::Value::FromObject(clip)});
            break;
        }
        case ResultKind::Bundle: {
            auto bundle = engine::AssetBundle::LoadFromMemory(body);
            if (!bundle) {
                Notify(fail, {engine::Value("wwwError"), engine::Value("bundle data could not be opened")});
                break;
            }
            Notify(success, {engine::Value::FromObject(bundle)});
            break;
        }
    }
}

std::shared_ptr<engine::Coroutine> Start(std::shared_ptr<engine::WebRequest> request, ResultKind kind,
                                         WWWUtils::Handler success, WWWUtils::Handler fail, int timeOut) {
    auto host = GameLogic::WWWManager::Instance();
    if (!host) return nullptr;
    return host->StartCoroutine(RequestRoutine(std::move(request), kind, std::move(success), std::move(fail), timeOut));
}

}  // namespace

std::vector<http::FormField> WWWUtils::FormOf(const std::string& postDatas) {
    std::vector<http::FormField> form;
    size_t start = 0;
    while (start <= postDatas.size()) {
        const size_t end = std::min(postDatas.find(';', start), postDatas.size());
        const std::string item = postDatas.substr(start, end - start);
        const size_t colon = item.find(':');
        if (colon != std::string::npos && item.find(':', colon + 1) == std::string::npos)
            form.push_back(http::FormField{item.substr(0, colon), item.substr(colon + 1)});
        start = end + 1;
    }
    return form;
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestText(std::string url, Handler success, Handler fail, int timeOut) {
    return Start(engine::WebRequest::Get(std::move(url)), ResultKind::Text, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestText(std::string url, std::vector<uint8_t> postBytes, Handler success,
                                                         Handler fail, int timeOut) {
    auto request = engine::WebRequest::Put(std::move(url), std::string(postBytes.begin(), postBytes.end()));
    return Start(std::move(request), ResultKind::Text, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestText(std::string url, const std::string& postDatas, Handler success,
                                                         Handler fail, int timeOut) {
    auto request = engine::WebRequest::Post(std::move(url), FormOf(postDatas));
    return Start(std::move(request), ResultKind::Text, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestBytes(std::string url, Handler success, Handler fail, int timeOut) {
    return Start(engine::WebRequest::Get(std::move(url)), ResultKind::Bytes, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestTexture(std::string url, Handler success, Handler fail, int timeOut) {
    return Start(engine::WebRequest::Get(std::move(url)), ResultKind::Texture, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestAudio(std::string url, Handler success, Handler fail, int timeOut) {
    return Start(engine::WebRequest::Get(std::move(url)), ResultKind::Audio, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestAssetBundle(std::string url, Handler success, Handler fail, int timeOut) {
    return Start(engine::WebRequest::Get(std::move(url)), ResultKind::Bundle, std::move(success), std::move(fail), timeOut);
}

void WWWUtils::StopAllWWWCoroutine() {
    if (auto host = GameLogic::WWWManager::Existing()) host->StopAllCoroutines();
}

void WWWUtils::StopWWWCoroutine(const std::shared_ptr<engine::Coroutine>& routine) {
    if (auto host = GameLogic::WWWManager::Existing(); host && routine) host->StopCoroutine(routine);
}
