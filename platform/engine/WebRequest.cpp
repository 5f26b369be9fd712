/*
 * Sends one transfer per request and keeps its outcome for the main thread. After sending, the
 * result accessors poll the transfer first; the first poll that finds it finished copies result,
 * headers and body into members and sets done_. From then on done_ outranks the transfer, so an
 * outcome written locally, by an abort or by a URL that could not be mapped, is not overwritten
 * when the worker ends later.
 */
#include "platform/engine/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/WebRequestAsyncOperation.h"
#include "platform/http/HttpClient.h"

namespace engine {

namespace {

// One root shared by all requests, created on first use so that static initialization order does
// not matter.
std::string& JarRoot() {
    static std::string root;
    return root;
}

constexpr std::string_view JAR_PREFIX = "jar:file://";
constexpr std::string_view JAR_ASSETS = "!/assets/";
constexpr std::string_view FILE_PREFIX = "file://";

// Compares whole components, so "a/../b" is caught while "a..b/c" passes.
bool HasParentComponent(std::string_view path) {
    size_t start = 0;
    // The bound includes size() so that the last component is checked too; after it, start becomes
    // size() + 1 and ends the loop, even for an empty path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Percent-encodes what may not stand in a URL path as it is (spaces, '%', '#', '?'). file://
// and jar: URLs here carry plain paths (the system joins them from paths and names), so every
// such character is the path's own: "%2e%2e" names a file called that, never "..".
std::string EncodePath(std::string_view path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index HEX
    // wrongly below.
    for (unsigned char c : path) {
        bool plain = std::isalnum(c) || std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                                            std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space (0x20) becomes "%20", and '%'
            // (0x25) becomes "%25", so "a%20b" turns into "a%2520b".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// Folds the transfer's outcomes into the fewer public ones. Time-outs and aborts both become
// ConnectionError, and only the error text set in TakeOver tells them apart.
WebRequest::Result FromTransfer(http::Result r) {
    switch (r) {
        case http::Result::InProgress: return WebRequest::Result::InProgress;
        case http::Result::Success: return WebRequest::Result::Success;
        case http::Result::ProtocolError: return WebRequest::Result::ProtocolError;
        case http::Result::WriteError: return WebRequest::Result::DataProcessingError;
        case http::Result::ConnectionError:
        case http::Result::Timeout:
        case http::Result::Aborted: return WebRequest::Result::ConnectionError;
    }
    return WebRequest::Result::ConnectionError;
}

}  // namespace

void WebRequest::SetJarRoot(std::string packageDir) {
    std::error_code ec;
    auto absolute = packageDir.empty() ? std::filesystem::path() : std::filesystem::absolute(packageDir, ec);
    JarRoot() = ec ? packageDir : absolute.string();
}

std::string WebRequest::MapUrl(const std::string& url, std::string* error) {
    if (url.compare(0, FILE_PREFIX.size(), FILE_PREFIX) == 0)
        return std::string(FILE_PREFIX) + EncodePath(std::string_view(url).substr(FILE_PREFIX.size()));
    if (url.compare(0, JAR_PREFIX.size(), JAR_PREFIX) != 0) return url;
    auto marker = url.find(JAR_ASSETS);
    if (marker == std::string::npos) {
        *error = "jar: URL without " + std::string(JAR_ASSETS) + ": " + url;
        return {};
    }
    if (JarRoot().empty()) {
        *error = "no package folder for jar: URLs: " + url;
        return {};
    }
    std::string_view inside = std::string_view(url).substr(marker + JAR_ASSETS.size());
    // Checked on the raw text, before encoding, since the encoder leaves dots and slashes as they
    // are.
    if (HasParentComponent(inside)) {
        *error = "jar: URL leaves the package folder: " + url;
        return {};
    }
    std::string root = JarRoot();
    if (!root.empty() && root.back() == '/') root.pop_back();
    return "file://" + EncodePath(root + "/" + std::string(inside));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(http::Method::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::make_shared<WebRequest>(http::Method::Head, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(http::Method::Post, std::move(url));
    r->request_.body = std::move(body);
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<http::FormField> form) {
    auto r = std::make_shared<WebRequest>(http::Method::Post, std::move(url));
    r->request_.form = std::move(form);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body) {
    auto r = std::make_shared<WebRequest>(http::Method::Put, std::move(url));
    r->request_.body = std::move(body);
    r->SetRequestHeader("Content-Type", "application/octet-stream");
    return r;
}

WebRequest::WebRequest(http::Method method, std::string url) : url_(std::move(url)) {
    request_.method = method;
}

WebRequest::~WebRequest() {
    if (transfer_) transfer_->Cancel();
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) {
        Debug::LogError("WebRequest header " + name + " set after the request was sent: " + url_);
        return;
    }
    // Setting a header again replaces it, as the same header twice would confuse servers.
    for (auto& [existing, existingValue] : request_.headers) {
        // Header names match without regard to case, so setting "content-type" replaces the
        // "Content-Type" that Post or Put added. The first spelling and position are kept.
        if (existing.size() == name.size() &&
            std::equal(existing.begin(), existing.end(), name.begin(), [](unsigned char a, unsigned char b) {
                return std::tolower(a) == std::tolower(b);
            })) {
            existingValue = std::move(value);
            return;
        }
    }
    request_.headers.emplace_back(std::move(name), std::move(value));
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (sent_ || disposed_) {
        Debug::LogError("WebRequest already sent or disposed: " + url_);
        return nullptr;
    }
    // Set before the URL is mapped, so a request whose mapping fails is used up as well.
    sent_ = true;
    // shared_from_this needs the request to be owned by a shared_ptr, as the factories arrange.
    // The operation then keeps the request alive.
    auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    std::string mapError;
    std::string target = MapUrl(url_, &mapError);
    if (target.empty()) {
        // The failure is reported through the returned operation, so callers handle it like a
        // failed transfer.
        FailLocally(Result::ConnectionError, mapError);
    } else {
        // The transfer gets its own copy; changing the time-out or pin after this point does not
        // affect it.
        http::Request request = request_;
        request.url = target;
        request.timeout = std::chrono::seconds(timeoutSeconds_ > 0 ? timeoutSeconds_ : 0);
        transfer_ = http::HttpClient::Shared().Submit(std::move(request));
    }
    AsyncOperation::Track(operation);
    return operation;
}

bool WebRequest::Wait(std::chrono::milliseconds limit) {
    // Without a transfer there is nothing to block on, so an unsent request returns false at once.
    if (transfer_ && !done_) transfer_->Wait(limit);
    return isDone();
}

// Ends the request without a transfer's data; the body is completed as empty, and the response
// code and headers keep their initial values.
void WebRequest::FailLocally(Result result, std::string error) {
    done_ = true;
    result_ = result;
    error_ = std::move(error);
    downloadHandler_.Complete({});
}

// Runs once per request at most, as Poll is its caller and skips it once done_ is set.
void WebRequest::TakeOver(const http::Transfer& transfer) {
    done_ = true;
    result_ = FromTransfer(transfer.result());
    auto head = transfer.head();
    responseCode_ = head.status;
    responseHeaders_ = std::move(head.headers);
    switch (transfer.result()) {
        case http::Result::Timeout: error_ = "Request timeout"; break;
        case http::Result::Aborted: error_ = "Request aborted"; break;
        default: error_ = transfer.error(); break;
    }
    downloadHandler_.Complete(transfer.body());
}

void WebRequest::Poll() {
    if (!done_ && transfer_ && transfer_->IsDone()) TakeOver(*transfer_);
}

bool WebRequest::isDone() {
    Poll();
    return done_;
}

WebRequest::Result WebRequest::result() {
    Poll();
    return result_;
}

long WebRequest::responseCode() {
    Poll();
    // While running, the status comes from the live transfer, so it can be read before the body
    // has arrived.
    if (!done_ && transfer_) return transfer_->status();
    return responseCode_;
}

const std::string& WebRequest::error() {
    Poll();
    return error_;
}

DownloadHandler& WebRequest::downloadHandler() {
    Poll();
    return downloadHandler_;
}

float WebRequest::downloadProgress() {
    Poll();
    if (done_) return 1.0f;
    if (!transfer_) return 0.0f;
    int64_t total = transfer_->contentLength();
    // Without a known positive length no fraction can be given, so progress stays 0 until it jumps
    // to 1 at the end; 512 of 2048 bytes gives 0.25.
    if (total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(transfer_->bytesReceived()) / static_cast<float>(total));
}

uint64_t WebRequest::downloadedBytes() {
    Poll();
    return transfer_ ? transfer_->bytesReceived() : downloadHandler_.data().size();
}

std::string WebRequest::GetResponseHeader(std::string_view name) {
    Poll();
    // A temporary head is filled just to reuse its name lookup, with the stored headers once done
    // and the live ones before.
    http::ResponseHead head;
    head.headers = done_ ? responseHeaders_ : (transfer_ ? transfer_->head().headers : http::HeaderList{});
    return head.Find(name);
}

// Unlike the single lookup, this stays empty until the request is done.
http::HeaderList WebRequest::GetResponseHeaders() {
    Poll();
    return responseHeaders_;
}

void WebRequest::Abort() {
    // Polling first lets a transfer that has already finished keep its real result.
    Poll();
    if (done_ || !transfer_) return;
    transfer_->Cancel();
    FailLocally(Result::ConnectionError, "Request aborted");
}

void WebRequest::Dispose() {
    // Must precede the reset, since aborting needs the transfer. Result, error and response code
    // remain readable afterwards; the body does not.
    Abort();
    transfer_.reset();
    downloadHandler_.Clear();
    disposed_ = true;
}

}  // namespace engine
