/*
 * Keeps the list of socket clients and runs HTTP requests, each as a coroutine. Sockets are
 * stepped from Update and closed together by Reset, which quitting and destruction both use. The
 * HTTP entry points come in script and native forms that lead into shared coroutines, where the
 * unused kind of callback is simply null. A coroutine applies the certificate pin before sending,
 * waits, then reports to the success or the error receivers.
 */
#include "network/NetworkManager.h"

#include <openssl/rand.h>

#include <random>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/CompositeFormat.h"
#include "app/MiniJSON.h"
#include "app/Util.h"
#include "platform/engine/Time.h"
#include "network/NetworkSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace GameLogic {
namespace {

using GameCore::BaseLogger;

// A missing or no longer valid script function is skipped, so callers pass optional callbacks
// without testing them.
void CallScript(const engine::CallablePtr& fn, const engine::ValueArray& args = {}) {
    if (fn && fn->IsValid()) fn->Call(args);
}

void CallNative(const NetworkManager::TextCallback& fn, const std::string& text) {
    if (fn) fn(text);
}

void CallNative(const NetworkManager::ErrorAction& fn) {
    if (fn) fn();
}

// A failed post tells both of its error receivers, the native one first.
void ReportPostFailure(const NetworkManager::ErrorAction& errorAction, const engine::CallablePtr& errorLuaFunc) {
    CallNative(errorAction);
    CallScript(errorLuaFunc);
}

// No HTTP answer at all, as opposed to an answer with an error status.
bool FailedAtNetworkLevel(engine::WebRequest& request) {
    const auto result = request.result();
    return result == engine::WebRequest::Result::ConnectionError || result == engine::WebRequest::Result::DataProcessingError;
}

// Keeps empty parts and always returns at least one: "a;;b" gives three parts, "a;" gives "a" and
// an empty one, and an empty text gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Sends `request` and waits frame by frame until it completes or AppConst.HttpTimeout of
// frame time has passed; then logs the time-out, aborts and disposes of the request and sets
// *timedOut (which the caller's frame owns while this runs).
engine::Routine SendWithinHttpTimeout(std::shared_ptr<engine::WebRequest> request, std::string url, std::string data,
                                      bool* timedOut) {
    double elapsed = 0;
    request->SendWebRequest();
    while (!request->isDone()) {
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::deltaTime();
        // Tested before isDone is looked at again, so a request that finishes in the very frame
        // that reaches the limit still counts as timed out.
        if (elapsed >= AppConst::HttpTimeout) {
            BaseLogger::Log(url + " HttpPostError:    HttpTimeout:" +
                            GameCore::CompositeFormat::ToText(engine::Value(AppConst::HttpTimeout)) + "  " + data);
            // The request is disposed of here, so the caller must look at *timedOut before it
            // reads the result or the body.
            request->Abort();
            request->Dispose();
            *timedOut = true;
            co_return;
        }
    }
}

}  // namespace

// ---- Connections ---------------------------------------------------------------------------

std::shared_ptr<SocketClient> NetworkManager::AddSocket(std::string ipAddress, int port) {
    auto client = std::make_shared<SocketClient>(std::move(ipAddress), port);
    client->netMgr = std::static_pointer_cast<NetworkManager>(shared_from_this());
    socketList.push_back(client);
    return client;
}

void NetworkManager::OnInit() { Util::CallMethod("SocketManager", "Start"); }

void NetworkManager::Unload() { Util::CallMethod("SocketManager", "Unload"); }

void NetworkManager::Reset() {
    engine::Debug::Log("[NetworkManager] Reset");
    // A copy: closing must not be disturbed by a list that changes meanwhile.
    const auto clients = socketList;
    for (const auto& client : clients) {
        client->Close();
        // Carried over before the list is emptied; without this the totals of MessagesSent and
        // MessagesReceived would drop at a reset. A second Reset finds no clients and adds
        // nothing.
        closedMessagesSent_ += client->messagesSent();
        closedMessagesReceived_ += client->messagesReceived();
    }
    socketList.clear();
}

int64_t NetworkManager::MessagesSent() const {
    int64_t total = closedMessagesSent_;
    for (const auto& client : socketList) total += client->messagesSent();
    return total;
}

int64_t NetworkManager::MessagesReceived() const {
    int64_t total = closedMessagesReceived_;
    for (const auto& client : socketList) total += client->messagesReceived();
    return total;
}

void NetworkManager::Update() {
    // By index: a client's step may add sockets through the scripts.
    for (size_t i = 0; i < socketList.size(); ++i) {
        // Holds its own reference: adding a socket may reallocate the vector, and a Reset during
        // the step would drop the list's reference while the client is still running.
        auto client = socketList[i];
        client->Update();
    }
}

void NetworkManager::OnApplicationQuit() { Reset(); }

void NetworkManager::OnDestroy() {
    Reset();
    BehaviourSingleton::OnDestroy();
}

// ---- HTTP ----------------------------------------------------------------------------------

void NetworkManager::SendGetHttp(std::string url, engine::CallablePtr callback, TextCallback sharpFunc,
                                 ErrorAction errorAction, engine::CallablePtr errorLuaFunc) {
    BaseLogger::LogWarning("SendGetHttp url::" + url);
    StartCoroutine(HttpGet_Co(std::move(url), std::move(callback), std::move(sharpFunc), std::move(errorAction),
                              std::move(errorLuaFunc)));
}

void NetworkManager::SendAndroidData(std::string url) { StartCoroutine(HttpSetAndroidData(std::move(url))); }

void NetworkManager::SendHttpPost_Raw_Lua(std::string url, std::string data, engine::CallablePtr callback,
                                          engine::CallablePtr errorLuaFunc) {
    StartCoroutine(HttpPost_Co(std::move(url), std::move(data), std::move(callback), nullptr, nullptr, std::move(errorLuaFunc)));
}

void NetworkManager::SendHttpPost_Raw_CSharp(std::string url, std::string data, TextCallback sharpFunc, ErrorAction errorAction) {
    StartCoroutine(HttpPost_Co(std::move(url), std::move(data), nullptr, std::move(sharpFunc), std::move(errorAction), nullptr));
}

void NetworkManager::SendHttpPost_Json_Lua(std::string url, const std::string& data, engine::CallablePtr callback,
                                           engine::CallablePtr errorLuaFunc) {
    // The field list is converted before the coroutine starts, so only the finished JSON has to
    // outlive this call.
    SendHttpPost_Raw_Lua(std::move(url), JsonOfFields(data), std::move(callback), std::move(errorLuaFunc));
}

void NetworkManager::SendHttpPost_Json_CSharp(std::string url, const std::string& data, TextCallback sharpFunc,
                                              ErrorAction errorAction) {
    SendHttpPost_Raw_CSharp(std::move(url), JsonOfFields(data), std::move(sharpFunc), std::move(errorAction));
}

void NetworkManager::SendHttpPost_Raw_Lua_New(std::string url, std::string APPId, std::string data,
                                              engine::CallablePtr callback, engine::CallablePtr errorLuaFunc) {
    StartCoroutine(HttpPost_Co_New(std::move(url), std::move(APPId), std::move(data), std::move(callback), nullptr, nullptr,
                                   std::move(errorLuaFunc)));
}

// Parameters are taken by value because the coroutine outlives its caller; references to the
// caller's strings could dangle after the first wait.
engine::Routine NetworkManager::HttpGet_Co(std::string url, engine::CallablePtr callback, TextCallback sharpFunc,
                                           ErrorAction errorAction, engine::CallablePtr errorLuaFunc) {
    if (url.empty()) {
        ReportPostFailure(errorAction, errorLuaFunc);
        co_return;
    }
    auto request = engine::WebRequest::Get(url);
    certificateHandler.ApplyTo(*request);
    co_await request->SendWebRequest();
    // An answer with an error status such as 404 passes this test, and its body reaches the
    // success callbacks.
    if (FailedAtNetworkLevel(*request)) {
        Util::LogError("url::" + url + " HttpGet Error:    " + request->error());
        CallNative(errorAction);
        co_return;
    }
    const std::string text = request->downloadHandler().text();
    CallScript(callback, {engine::Value(text)});
    CallNative(sharpFunc, text);
}

engine::Routine NetworkManager::HttpSetAndroidData(std::string url) {
    if (url.empty()) co_return;
    auto request = engine::WebRequest::Get(url);
    certificateHandler.ApplyTo(*request);
    BaseLogger::Log(url);
    co_await request->SendWebRequest();
    if (FailedAtNetworkLevel(*request)) Util::LogError("url::" + url + " HttpGet Error:    " + request->error());
}

// Unlike the GET path, any result other than Success counts as failure, and the script error
// receiver is called without arguments.
engine::Routine NetworkManager::HttpPost_Co(std::string url, std::string data, engine::CallablePtr callback,
                                            TextCallback sharpFunc, ErrorAction errorAction, engine::CallablePtr errorLuaFunc) {
    if (url.empty()) {
        ReportPostFailure(errorAction, errorLuaFunc);
        co_return;
    }
    auto request = engine::WebRequest::Post(url, data, "application/json");
    request->SetRequestHeader("charset", "utf-8");
    certificateHandler.ApplyTo(*request);
    bool timedOut = false;
    co_await SendWithinHttpTimeout(request, url, data, &timedOut);
    if (timedOut) {
        ReportPostFailure(errorAction, errorLuaFunc);
        co_return;
    }
    const std::string text = request->downloadHandler().text();
    // Logged ahead of the result check, so the body of an error answer is recorded too.
    BaseLogger::LogWarning(url + "  Result:  " + text);
    if (request->result() != engine::WebRequest::Result::Success) {
        BaseLogger::Log("HttpPostError:    " + request->error());
        ReportPostFailure(errorAction, errorLuaFunc);
        co_return;
    }
    CallScript(callback, {engine::Value(text)});
    CallNative(sharpFunc, text);
}

// The signed variant of the post. It also differs in its failure report: the script receives the
// error text after an unsuccessful result, but no argument for a time-out or an empty url.
engine::Routine NetworkManager::HttpPost_Co_New(std::string url, std::string APPId, std::string data,
                                                engine::CallablePtr callback, TextCallback sharpFunc, ErrorAction errorAction,
                                                engine::CallablePtr errorLuaFunc) {
    if (url.empty()) {
        ReportPostFailure(errorAction, errorLuaFunc);
        co_return;
    }
    // One nonce serves both the X-Nonce header and the signature, and the signature covers the
    // body exactly as posted; changing `data` or the nonce between these steps would make the
    // headers disagree with the request.
    const std::string nonce = NewNonce();
    auto request = engine::WebRequest::Post(url, data, "application/json");
    request->SetRequestHeader("charset", "utf-8");
    request->SetRequestHeader("X-APP-Id", APPId);
    request->SetRequestHeader("X-Nonce", nonce);
    request->SetRequestHeader("X-Signature", SignStringCreator(nonce, data));
    certificateHandler.ApplyTo(*request);
    bool timedOut = false;
    co_await SendWithinHttpTimeout(request, url, data, &timedOut);
    if (timedOut) {
        ReportPostFailure(errorAction, errorLuaFunc);
        co_return;
    }
    if (request->result() != engine::WebRequest::Result::Success) {
        const std::string failure = request->error();
        BaseLogger::Log("HttpPostError:    " + failure);
        CallNative(errorAction);
        CallScript(errorLuaFunc, {engine::Value(failure)});
        co_return;
    }
    const std::string text = request->downloadHandler().text();
    CallScript(callback, {engine::Value(text)});
    CallNative(sharpFunc, text);
}

// Joins nonce, body and key with line feeds and hashes the result, so nonce n, body {} and key k
// are hashed as n, line feed, {}, line feed, k. The order and the separators are part of the
// signature. An unset key is logged but does not stop the request.
std::string NetworkManager::SignStringCreator(const std::string& uuid, const std::string& data) {
    if (NetworkSettings::RequestSignKey().empty())
        BaseLogger::LogWarning("[NetworkManager] the request-signing key (deployment setting \"requestSignKey\") is not set");
    return Util::MD5Encrypt(uuid + "\n" + data + "\n" + NetworkSettings::RequestSignKey());
}

std::string NetworkManager::NewNonce() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // The system's generator as a fallback; a nonce needs uniqueness, not secrecy.
        std::random_device device;
        for (auto& b : bytes) b = static_cast<unsigned char>(device());
    }
    // Overwrites the high nibble and keeps the low one: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Replaces the top two bits with 10, so the first digit of this group is 8, 9, a or b; 0xFF
    // becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12 digits,
        // 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Turns alternating names and values separated by ';' into a JSON object. "id;5;name;x" becomes id
// "5" and name "x": values stay strings, even numbers. A ';' inside a value cannot be expressed,
// as it would start the next field.
std::string NetworkManager::JsonOfFields(const std::string& data) {
    const auto fields = SplitAt(data, ';');
    engine::ValueObject object;
    // The bound i + 1 drops a last name without a value, and with it the empty part left by a
    // trailing ';'.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) object.Set(fields[i], engine::Value(fields[i + 1]));
    // If the encoder yields nothing, an empty object is returned in its place.
    return MiniJSON::jsonEncode(engine::Value(std::move(object))).value_or("{}");
}

}  // namespace GameLogic
