#pragma once
// Internal to the HTTP client: one transfer's libcurl easy handle and the state its callbacks
// share. Worker thread only; nothing outside platform/http includes this.

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/http/Request.h"
#include "platform/http/Transfer.h"

namespace http {

// The worker's write access to a Transfer.
struct TransferWriter {
    static void SetWake(Transfer& t, std::function<void()> wake) { t.wake_ = std::move(wake); }
    static void AddReceived(Transfer& t, uint64_t n) { t.bytesReceived_.fetch_add(n); }
    static void SetContentLength(Transfer& t, int64_t n) { t.contentLength_.store(n); }
    static void SetHead(Transfer& t, const ResponseHead& head) {
        std::lock_guard lock(t.mutex_);
        t.head_ = head;
    }
    static void Complete(Transfer& t, Result result, std::string error, std::string body) {
        {
            std::lock_guard lock(t.mutex_);
            if (t.done_) return;
            t.result_ = result;
            t.error_ = std::move(error);
            t.body_ = std::move(body);
            t.done_ = true;
            t.doneSignal_.store(true, std::memory_order_release);
        }
        t.doneCv_.notify_all();
    }
};

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct FileDeleter {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Error bodies stay in memory so the caller can read the server's message; cap them so a
// hostile server cannot fill memory through a request meant for a file.
inline constexpr size_t MAX_ERROR_BODY_IN_MEMORY = 1 << 20;
inline constexpr const char* SHUT_DOWN = "Request aborted: client shut down";

// One transfer on the worker thread: its easy handle and everything the handle points at.
struct CurlJob {
    std::shared_ptr<Transfer> transfer;
    Request request;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    std::string encodedForm;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ResponseHead head;  // the response being received; reset at every status line
    bool headDelivered = false;
    bool bodyToSink = false;  // file or callback, decided when the head is delivered
    std::unique_ptr<FILE, FileDeleter> out;
    std::string body;

    bool callbackAborted = false;
    std::string writeError;  // non-empty when the output file failed

    // Receive pacing: bytes already counted by the limiter (a paused chunk comes again), and
    // while paused, when to go on.
    size_t paidBytes = 0;
    bool paused = false;
    std::chrono::steady_clock::time_point resumeAt;

    bool IsCancelled() const { return transfer->IsCancelRequested(); }

    // Counts a chunk with the request's limiter; true when it must wait (the transfer is then
    // paused until resumeAt and the same bytes are offered again).
    bool HoldBack(size_t size) {
        if (!request.receiveLimiter) return false;
        if (size > paidBytes) {
            const std::chrono::nanoseconds wait = request.receiveLimiter->Reserve(size - paidBytes);
            paidBytes = size;
            if (wait.count() > 0) {
                paused = true;
                resumeAt = std::chrono::steady_clock::now() + wait;
                return true;
            }
        }
        paidBytes -= size;
        return false;
    }

    // Publishes the final head and asks the header callback; false aborts.
    bool DeliverHead() {
        if (headDelivered) return !callbackAborted;
        headDelivered = true;
        long code = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
        head.status = code;
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            head.contentLength = length;
        TransferWriter::SetContentLength(*transfer, head.contentLength);
        TransferWriter::SetHead(*transfer, head);
        bodyToSink = head.status < 400 && (request.onBody || !request.outputPath.empty());
        if (request.onHeaders && !request.onHeaders(head)) {
            callbackAborted = true;
            return false;
        }
        return true;
    }

    bool OpenOutput() {
        if (out || request.outputPath.empty() || request.onBody) return true;
        out.reset(std::fopen(request.outputPath.c_str(), request.appendToFile ? "ab" : "wb"));
        if (!out) writeError = "cannot open output file " + request.outputPath;
        return out != nullptr;
    }

    bool WriteBody(std::string_view chunk) {
        if (!DeliverHead()) return false;
        TransferWriter::AddReceived(*transfer, chunk.size());
        if (!bodyToSink) {
            if (head.status >= 400 && body.size() + chunk.size() > MAX_ERROR_BODY_IN_MEMORY) return true;
            body.append(chunk);
            return true;
        }
        if (request.onBody) {
            if (!request.onBody(chunk)) callbackAborted = true;
            return !callbackAborted;
        }
        if (!OpenOutput()) return false;
        if (std::fwrite(chunk.data(), 1, chunk.size(), out.get()) != chunk.size()) {
            writeError = "cannot write output file " + request.outputPath;
            return false;
        }
        return true;
    }

    // Finishes the sink after libcurl reported success; false when the file failed.
    bool CloseOutput() {
        if (bodyToSink && !request.onBody && !OpenOutput()) return false;  // empty body: create the file
        if (out) {
            bool ok = std::fflush(out.get()) == 0;
            out.reset();
            if (!ok) {
                writeError = "cannot write output file " + request.outputPath;
                return false;
            }
        }
        return true;
    }
};

// Configures the job's easy handle (a reset one given for reuse, else a new one); false with a
// message when libcurl refuses.
bool ConfigureJob(CurlJob& job, std::string* error);
// Turns libcurl's verdict and the job's own flags into the transfer's outcome.
void CompleteJob(CurlJob& job, CURLcode code);
// curl_global_init and SIGPIPE, once per process.
void InitCurlOnce();

}  // namespace http
