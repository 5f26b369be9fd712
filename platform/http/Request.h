#pragma once
// What one HTTP (or file://) transfer should do: the plain description handed to
// HttpClient::Submit, plus the small records its callbacks receive. Build it on any thread;
// once submitted it belongs to the client's worker thread, which also runs its callbacks.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/ReceiveLimiter.h"

namespace http {

enum class Method { Get, Post, Put, Head };

const char* MethodName(Method method);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One form field. A form with any file field is sent as multipart/form-data, otherwise it is
// URL-encoded.
struct FormField {
    std::string name;
    std::string value;        // text, or the file's bytes for a file field
    bool isFile = false;
    std::string fileName;     // file fields: the file name the server sees
    std::string contentType;  // file fields: defaults to application/octet-stream
};

// The status line and headers of the final response, seen before any body byte is delivered.
struct ResponseHead {
    long status = 0;          // 0 for file:// and before a response arrived
    std::string statusLine;   // "HTTP/1.1 206 Partial Content"
    HeaderList headers;       // in arrival order, names as sent
    int64_t contentLength = -1;  // -1 when unknown
    // Last value of a header, names compared case-insensitively; empty when absent.
    std::string Find(std::string_view name) const;
};

struct TransferProgress {
    int64_t downloadTotal = 0;  // 0 when unknown
    int64_t downloaded = 0;
    int64_t uploadTotal = 0;
    int64_t uploaded = 0;
};

struct Request {
    static constexpr size_t DEFAULT_BUFFER_SIZE = 512 * 1024;

    Method method = Method::Get;
    std::string url;                 // http://, https:// or file://
    HeaderList headers;
    std::string body;                // raw body of POST/PUT
    std::vector<FormField> form;     // when not empty, replaces body
    std::chrono::milliseconds timeout{0};         // whole transfer; 0 = no limit
    std::chrono::milliseconds connectTimeout{0};  // 0 = libcurl's default
    long lowSpeedLimit = 0;                       // bytes per second ...
    std::chrono::seconds lowSpeedTime{0};         // ... held for this long, else Timeout
    // Paces the body bytes (shared by every transfer given the same limiter); null = none. A
    // held-back transfer is paused alone; the client's other transfers go on.
    std::shared_ptr<ReceiveLimiter> receiveLimiter;
    uint64_t resumeFrom = 0;         // byte offset to start at (Range request)
    // Speak HTTP/1.1 only: no HTTP/2 is negotiated over TLS (the downloads' protocol version).
    bool http11Only = false;
    // Accept the TLS server only when its public key matches: "sha256//<base64>[;sha256//...]"
    // or the path of a PEM/DER public key file. Replaces certificate-authority checks and
    // turns redirects off, since a redirected host would not be held to the pin.
    std::string pinnedPublicKey;
    bool followRedirects = true;
    long maxRedirects = 32;
    // Stream the body into this file instead of memory. Opened at the first body byte of a
    // successful (< 400) response; truncated unless appendToFile.
    std::string outputPath;
    bool appendToFile = false;
    size_t bufferSize = DEFAULT_BUFFER_SIZE;

    // Callbacks run on the client's worker thread; they must not block for long. Returning
    // false aborts the transfer (Result::Aborted).
    // Once per transfer, with the final response's head, before any body byte.
    std::function<bool(const ResponseHead&)> onHeaders;
    // Body bytes of a successful response instead of memory or file.
    std::function<bool(std::string_view chunk)> onBody;
    std::function<bool(const TransferProgress&)> onProgress;
};

}  // namespace http
