/*
 * Turns web requests and screenshot uploads into coroutines hosted by WWWManager and reports their
 * outcome through script handlers. The Request methods differ only in the request they build and
 * the kind of result they ask for; all pass through Start into RequestRoutine, which waits, checks
 * for an error, then for the time limit, and decodes last. A screenshot has a routine of its own
 * that waits for the frame's end, captures, starts the upload through the same Start and then
 * saves the file. Saving and uploading therefore succeed or fail separately, each with its own
 * pair of handlers.
 */
#include "network/WWWUtils.h"

#include "network/WWWManager.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/ScreenFrame.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace {

// Nothing: the success handler is called without arguments (the screenshot upload).
enum class ResultKind { Text, Bytes, Texture, Audio, Bundle, Nothing };

// Validity is tested at the moment of the call, not when the request starts, because a handler may
// have stopped being valid during the wait.
void Notify(const WWWUtils::Handler& handler, const engine::ValueArray& args) {
    if (handler && handler->IsValid()) handler->Call(args);
}

// Parameters are taken by value so that they live in the coroutine's frame: the caller has long
// returned when the request completes, and references would dangle. Each path to the end notifies
// one handler at most once.
engine::Routine RequestRoutine(std::shared_ptr<engine::WebRequest> request, ResultKind kind, WWWUtils::Handler success,
                               WWWUtils::Handler fail, int timeOut) {
    const double start = engine::Time::realtimeSinceStartup();
    co_await request->SendWebRequest();
    // Tested before the time limit, so a request that is both slow and failed reports "wwwError",
    // not "TimeOut".
    if (request->result() != engine::WebRequest::Result::Success) {
        Notify(fail, {engine::Value("wwwError"), engine::Value(request->error())});
        co_return;
    }
    const double elapsed = engine::Time::realtimeSinceStartup() - start;
    // Nothing is cut short here: with a timeOut of 10, a good answer after 12 seconds is discarded
    // and reported as "TimeOut" with 12. The wait itself lasts as long as the request does.
    if (timeOut > 0 && elapsed > timeOut) {
        Notify(fail, {engine::Value("TimeOut"), engine::Value(static_cast<float>(elapsed))});
        co_return;
    }
    // The routine holds the request until it ends, so the body stays available throughout the
    // decoding below.
    const std::string& body = request->downloadHandler().data();
    switch (kind) {
        case ResultKind::Nothing: Notify(success, {}); break;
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
    // Without a host neither handler is called; the null return is the caller's one sign that
    // nothing was started.
    if (!host) return nullptr;
    return host->StartCoroutine(RequestRoutine(std::move(request), kind, std::move(success), std::move(fail), timeOut));
}

// Everything the screenshot routine needs, owned by value because it is used after
// UploadScreenShot has returned. UploadScreenShot fills it by position, and neighbouring members
// share types, so reordering the fields without changing that list would compile and silently swap
// sizes, positions or handlers.
struct ScreenShotRequest {
    std::string picName;
    std::string storagePath;
    std::string uploadUrl;
    int picWidth = 0;
    int picHeight = 0;
    int startPosX = 0;
    int startPoxY = 0;
    // Absent means the form has no "info" field; an empty string still sends the field, with an
    // empty value.
    std::optional<std::string> info;
    WWWUtils::Handler secuessScreenShot;
    WWWUtils::Handler failScreenShot;
    WWWUtils::Handler secuessUpload;
    WWWUtils::Handler failUpload;
    // Limits the upload only; capturing and saving are not timed.
    int timeOut = 0;

    std::string FilePath() const { return storagePath + "/" + picName; }
};

// The file field's fixed name and the type for arbitrary bytes.
constexpr const char* UPLOAD_FILE_NAME = "screenshot.png";
constexpr const char* UPLOAD_CONTENT_TYPE = "application/octet-stream";

// Why the request cannot be taken at all; empty when it can. Checked before anything is captured
// or sent, so that a script or server handing over a bad name never chooses where we write.
std::string RefusalOf(const ScreenShotRequest& r, const engine::FrameBuffer& frame) {
    if (!WWWUtils::IsPlainFileName(r.picName))
        return "picName \"" + r.picName + "\" is not a plain file name (no path separators, not \".\" or \"..\")";
    const std::string rect = std::to_string(r.picWidth) + "x" + std::to_string(r.picHeight) + " at (" +
                             std::to_string(r.startPosX) + ", " + std::to_string(r.startPoxY) + ")";
    // Precedes the screen test so that a zero or negative size gets its own message and Contains
    // is asked about positive sizes only.
    if (r.picWidth <= 0 || r.picHeight <= 0) return "the screenshot size " + rect + " is not positive";
    if (!frame.Contains(r.startPosX, r.startPoxY, r.picWidth, r.picHeight))
        return "the rectangle " + rect + " is not inside the " + std::to_string(frame.width()) + "x" +
               std::to_string(frame.height()) + " screen";
    return {};
}

// Takes the PNG by value: the caller passes a copy, since it still has to write the same bytes to
// the file.
std::vector<http::FormField> UploadFormOf(const ScreenShotRequest& r, std::string png) {
    std::vector<http::FormField> form;
    if (r.info) form.push_back(http::FormField{"info", *r.info});
    form.push_back(http::FormField{"picName", r.picName});
    form.push_back(http::FormField{"post", std::move(png), true, UPLOAD_FILE_NAME, UPLOAD_CONTENT_TYPE});
    return form;
}

// Destroys the object on every way out of a scope, not only after success.
struct DestroyOnExit {
    std::shared_ptr<engine::Object> object;
    ~DestroyOnExit() { engine::Object::DestroyImmediate(object); }
};

// Capture, encode, start the upload and save the file; the failure's message, or empty.
std::string CaptureUploadAndSave(const ScreenShotRequest& r, std::shared_ptr<engine::Coroutine>& upload) {
    const engine::FrameBuffer& frame = engine::ScreenFrame::Current();
    // An early return here leaves upload null, which tells the caller that nothing was sent.
    if (std::string refusal = RefusalOf(r, frame); !refusal.empty()) return refusal;
    auto texture = std::make_shared<engine::Texture2D>(r.picWidth, r.picHeight, engine::TextureFormat::RGB24);
    // Declared straight after the texture, so it covers each return below and exceptions too. The
    // PNG is a separate string and doesn't depend on the texture's life.
    const DestroyOnExit destroyTexture{texture};
    if (!texture->ReadPixels(frame, r.startPosX, r.startPoxY, r.picWidth, r.picHeight, 0, 0))
        return "the screen could not be read";
    texture->Apply();
    std::string png = texture->EncodeToPNG();
    if (png.empty()) return "the screenshot could not be encoded as PNG";
    // Started before the save, so a full disk or a bad folder doesn't hold the upload back. The
    // handle goes into the caller's variable at once and is therefore still known there if a later
    // step fails or throws.
    upload = Start(engine::WebRequest::Post(r.uploadUrl, UploadFormOf(r, png)), ResultKind::Nothing, r.secuessUpload,
                   r.failUpload, r.timeOut);
    std::string what;
    // A non-zero error code means failure; what receives the writer's own text for the message.
    if (const std::error_code error = engine::AtomicFileWriter::WriteFile(r.FilePath(), png, &what))
        return "could not save " + r.FilePath() + " (" + what + ": " + error.message() + ")";
    return {};
}

engine::Routine ScreenShotRoutine(ScreenShotRequest r) {
    // Waits until the frame is finished, so that the capture doesn't read a half-drawn picture.
    co_await engine::EndOfFrame{};
    std::string failure;
    std::shared_ptr<engine::Coroutine> upload;
    // Turns an exception into an ordinary failure message; otherwise it would leave the routine
    // without failScreenShot being called.
    try {
        failure = CaptureUploadAndSave(r, upload);
    } catch (const std::exception& e) {
        failure = std::string("the screenshot failed: ") + e.what();
    }
    if (!failure.empty()) {
        // A non-null upload means it was started before the failure, and the log line says so. Its
        // result still reaches the upload handlers.
        engine::Debug::LogError("WWWUtils.UploadScreenShot: " + failure + (upload ? " (the upload goes on)" : ""));
        Notify(r.failScreenShot, {engine::Value(failure)});
        co_return;
    }
    // Means the file is saved, not that the upload is done: that one runs in its own coroutine and
    // may still be under way.
    Notify(r.secuessScreenShot, {engine::Value(r.FilePath())});
}

}  // namespace

bool WWWUtils::IsPlainFileName(const std::string& name) {
    // The explicit length 3 keeps the NUL in the searched set; built from the bare literal, the
    // string would end before it. "shot.png" and "..a" pass, "a/b" and ".." don't.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::shared_ptr<engine::Coroutine> WWWUtils::UploadScreenShot(std::string picName, std::string storagePath,
                                                              std::string uploadUrl, int picWidth, int picHeight,
                                                              int startPosX, int startPoxY, std::optional<std::string> info,
                                                              Handler secuessScreenShot, Handler failScreenShot,
                                                              Handler secuessUpload, Handler failUpload, int timeOut) {
    auto host = GameLogic::WWWManager::Instance();
    // Checked before the arguments are packed. As with the plain requests, a null return comes
    // without a call to any handler.
    if (!host) return nullptr;
    ScreenShotRequest request{std::move(picName), std::move(storagePath), std::move(uploadUrl), picWidth, picHeight,
                              startPosX, startPoxY, std::move(info), std::move(secuessScreenShot),
                              std::move(failScreenShot), std::move(secuessUpload), std::move(failUpload), timeOut};
    return host->StartCoroutine(ScreenShotRoutine(std::move(request)));
}

std::vector<http::FormField> WWWUtils::FormOf(const std::string& postDatas) {
    std::vector<http::FormField> form;
    size_t start = 0;
    // With "a:1;b" (5 characters) the passes cover 0 to 3 and 4 to 5, then start becomes 6 and the
    // loop ends. An empty string makes one pass over an empty item, which is skipped.
    while (start <= postDatas.size()) {
        // The last item has no semicolon after it; find then returns npos, which min brings down
        // to the string's length.
        const size_t end = std::min(postDatas.find(';', start), postDatas.size());
        const std::string item = postDatas.substr(start, end - start);
        const size_t colon = item.find(':');
        // Requires exactly one colon. There is no escaping, so "time:12:30" is dropped whole,
        // while "a:" and ":1" are kept with an empty value or name.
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
    // Built from the iterator range, so zero bytes inside the data are kept and don't end the
    // body.
    auto request = engine::WebRequest::Put(std::move(url), std::string(postBytes.begin(), postBytes.end()));
    return Start(std::move(request), ResultKind::Text, std::move(success), std::move(fail), timeOut);
}

std::shared_ptr<engine::Coroutine> WWWUtils::RequestText(std::string url, const std::string& postDatas, Handler success,
                                                         Handler fail, int timeOut) {
    // The form is parsed here, before the routine starts, so postDatas may be a reference and
    // needn't outlive this call.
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
    // Reaches screenshot routines and their uploads as well, since they run on the same host. With
    // no host there is nothing to stop.
    if (auto host = GameLogic::WWWManager::Existing()) host->StopAllCoroutines();
}

void WWWUtils::StopWWWCoroutine(const std::shared_ptr<engine::Coroutine>& routine) {
    // A null routine is ignored, so the result of a request that couldn't start may be passed
    // straight in. For a screenshot, the handle covers the capturing routine only; an upload it
    // has already started is a separate coroutine.
    if (auto host = GameLogic::WWWManager::Existing(); host && routine) host->StopCoroutine(routine);
}
