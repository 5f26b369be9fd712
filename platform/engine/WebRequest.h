#pragma once
// The engine's web request on the shared HTTP client: GET, HEAD, POST (raw body or form), PUT,
// request headers, a time-out, abort and public-key pinning; http(s):// and file:// URLs, and
// Android's "jar:file://<apk>!/assets/<path>" form mapped onto a package folder.
// Create, send and read results on the main thread only; the transfer itself runs on the HTTP
// client's worker, and its outcome is taken over when the main thread polls (isDone, or the
// operation SendWebRequest returns, which the frame loop advances).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DownloadHandler.h"
#include "platform/http/Request.h"
#include "platform/http/Transfer.h"

namespace engine {

class WebRequestAsyncOperation;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // POST of raw bytes with the given content type.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/x-www-form-urlencoded");
    // POST of a form: URL-encoded, or multipart/form-data when a field is a file.
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<http::FormField> form);
    // PUT of raw bytes, sent as application/octet-stream unless a Content-Type header is set.
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body);

    // Where "jar:file://...!/assets/<path>" URLs are read from: "<packageDir>/<path>". Until set,
    // such URLs fail with a connection error.
    static void SetJarRoot(std::string packageDir);
    // The URL actually requested for `url`: jar: mapped onto the package folder, the path of a
    // file:// or jar: URL percent-encoded whole (it is a plain path: '%', '?', '#' are its own
    // characters), everything else unchanged; empty with a message in *error when a jar: URL cannot be
    // mapped (no package folder, or a ".." component leaving it).
    static std::string MapUrl(const std::string& url, std::string* error);

    WebRequest(http::Method method, std::string url);
    // Aborts a transfer still running.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    http::Method method() const { return request_.method; }
    // Before sending only; later calls are logged and ignored.
    void SetRequestHeader(std::string name, std::string value);
    int timeout() const { return timeoutSeconds_; }
    void set_timeout(int seconds) { timeoutSeconds_ = seconds; }  // 0 or less: no limit
    // The certificate check: accept the TLS server only when its public key matches this
    // "sha256//<base64>" pin (or PEM/DER key file). Replaces the usual certificate checks and
    // disables redirects.
    void SetPinnedPublicKey(std::string pin) { request_.pinnedPublicKey = std::move(pin); }
    const std::string& pinnedPublicKey() const { return request_.pinnedPublicKey; }

    // Starts the request. Returns the operation that finishes with it (co_await-able, tracked
    // by the frame loop); null with an error log when already sent or disposed.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Blocks the calling (main) thread until done or `limit` passes; true when done.
    bool Wait(std::chrono::milliseconds limit);

    bool isDone();
    Result result();
    long responseCode();
    const std::string& error();
    DownloadHandler& downloadHandler();
    float downloadProgress();
    uint64_t downloadedBytes();
    std::string GetResponseHeader(std::string_view name);
    http::HeaderList GetResponseHeaders();

    // Stops a running request: it ends at once as a ConnectionError "Request aborted".
    void Abort();
    // Aborts and releases the transfer and the body; the request cannot be sent afterwards.
    void Dispose();

private:
    void Poll();
    void TakeOver(const http::Transfer& transfer);
    void FailLocally(Result result, std::string error);

    std::string url_;
    http::Request request_;
    int timeoutSeconds_ = 0;
    bool sent_ = false;
    bool disposed_ = false;
    bool done_ = false;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    http::HeaderList responseHeaders_;
    DownloadHandler downloadHandler_;
    std::shared_ptr<http::Transfer> transfer_;
};

}  // namespace engine
