/*
 * Configures a libcurl easy handle from a job's request, feeds what the handle receives into the
 * job, and turns the end of the transfer into a result. The handle stores the job's address and
 * points at its data, so the job must not move or die while the handle is in use. The header, body
 * and progress callbacks share the job's state. Completion reads the flags they leave there,
 * because libcurl's code alone cannot tell a cancel from a failed write.
 */
#include "platform/http/CurlJob.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <mutex>
#include <vector>

namespace http {

namespace {

void InitCurlOnceImpl() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // tolower is undefined for most negative values, and a plain char can be negative, hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Runs once per complete header line. Returning less than the line's size makes libcurl fail the
// transfer, so 0 stops it on a cancel.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlJob*>(user);
    std::string_view line(data, size * count);
    if (job->IsCancelled()) return 0;
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new response (after 100 Continue or a redirect): forget the previous one's headers.
        job->head = ResponseHead{};
        job->head.statusLine = std::string(Trim(line));
        return line.size();
    }
    // Only the first colon splits: "X-Time: 10:30" gives "X-Time" and "10:30". The blank line that
    // ends the headers has no colon and is skipped.
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        job->head.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
    }
    return line.size();
}

size_t OnBodyChunk(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlJob*>(user);
    if (job->IsCancelled()) return 0;
    std::string_view chunk(data, size * count);
    // Asked before writing, because libcurl keeps a paused chunk and offers it again; writing
    // first would store it twice. If the limiter wants 5 ms for 1000 bytes, the first call sets
    // paidBytes to 1000 and pauses; the second finds them paid, lowers paidBytes to 0 and
    // delivers.
    if (job->HoldBack(chunk.size())) return CURL_WRITEFUNC_PAUSE;
    return job->WriteBody(chunk) ? chunk.size() : 0;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* job = static_cast<CurlJob*>(user);
    if (job->IsCancelled()) return 1;
    if (job->request.onProgress && !job->request.onProgress(TransferProgress{dlTotal, dlNow, ulTotal, ulNow})) {
        // Lets Complete tell a refusal by the request's callback from a cancel, since both end
        // with the same libcurl code.
        job->callbackAborted = true;
        return 1;
    }
    return 0;
}

// Fields a="x y" and b="" become a=x%20y&b=. After the first field the result holds at least an
// '=', so even an empty name is followed by a separator.
std::string UrlEncodedForm(CURL* easy, const std::vector<FormField>& fields) {
    std::string out;
    for (const auto& f : fields) {
        char* name = curl_easy_escape(easy, f.name.data(), static_cast<int>(f.name.size()));
        char* value = curl_easy_escape(easy, f.value.data(), static_cast<int>(f.value.size()));
        if (!out.empty()) out += '&';
        out += name ? name : "";
        out += '=';
        out += value ? value : "";
        curl_free(name);
        curl_free(value);
    }
    return out;
}

bool HasFileField(const std::vector<FormField>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const FormField& f) { return f.isFile; });
}

void BuildMultipart(CurlJob& job) {
    CURL* easy = job.easy.get();
    job.mime.reset(curl_mime_init(easy));
    for (const auto& f : job.request.form) {
        curl_mimepart* part = curl_mime_addpart(job.mime.get());
        curl_mime_name(part, f.name.c_str());
        curl_mime_data(part, f.value.data(), f.value.size());
        if (f.isFile) {
            curl_mime_filename(part, f.fileName.empty() ? "file.dat" : f.fileName.c_str());
            curl_mime_type(part, f.contentType.empty() ? "application/octet-stream" : f.contentType.c_str());
        }
    }
    // The handle keeps only this pointer, so job.mime must own the parts until the transfer is
    // over.
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, job.mime.get());
}

void SetBody(CurlJob& job) {
    CURL* easy = job.easy.get();
    const Request& r = job.request;
    if (!r.form.empty() && HasFileField(r.form)) {
        BuildMultipart(job);
    } else {
        // CURLOPT_POSTFIELDS does not copy its data, so the encoded form is kept in the job rather
        // than in a local. The explicit size lets a raw body contain zero bytes, which strlen
        // would cut short.
        const std::string& data = r.form.empty() ? r.body : (job.encodedForm = UrlEncodedForm(easy, r.form));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data.data());
    }
}

void SetMethod(CurlJob& job) {
    CURL* easy = job.easy.get();
    switch (job.request.method) {
        case Method::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case Method::Head:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Method::Post:
            SetBody(job);
            break;
        case Method::Put:
            SetBody(job);
            // SetBody has already made this a POST; here only the verb changes, and the body is
            // sent the same way.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
    }
}

void SetHeaders(CurlJob& job) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : job.request.headers) {
        // libcurl sends "X-A;" as a header with an empty value, whereas "X-A:" would remove the
        // header.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (curl_slist* next = curl_slist_append(list, line.c_str())) list = next;
    }
    job.headers.reset(list);
    if (list) curl_easy_setopt(job.easy.get(), CURLOPT_HTTPHEADER, list);
}

void SetSecurity(CurlJob& job) {
    CURL* easy = job.easy.get();
    const Request& r = job.request;
    if (r.pinnedPublicKey.empty()) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, r.maxRedirects);
        return;
    }
    // The pin is the whole check: the server is trusted for its key, not for its issuer or name.
    curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, r.pinnedPublicKey.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
}

void SetLimits(CurlJob& job) {
    CURL* easy = job.easy.get();
    const Request& r = job.request;
    if (r.timeout.count() > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    if (r.connectTimeout.count() > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    // Both values are needed: a limit of 100 with a time of 30 s ends the transfer once it has
    // stayed below 100 bytes per second for 30 s.
    if (r.lowSpeedLimit > 0 && r.lowSpeedTime.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, r.lowSpeedLimit);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.lowSpeedTime.count()));
    }
    if (r.resumeFrom > 0)
        curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(r.resumeFrom));
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(r.bufferSize));
    if (r.http11Only) curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
}

// Configures the easy handle; false with a message when libcurl refuses the request.
bool Configure(CurlJob& job, std::string* error) {
    if (!job.easy) job.easy.reset(curl_easy_init());  // else a reset handle kept for reuse
    CURL* easy = job.easy.get();
    if (!easy) {
        *error = "cannot create a transfer handle";
        return false;
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    // Transfers run on a worker thread, where libcurl must not use signals for its time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
    if (curl_easy_setopt(easy, CURLOPT_URL, job.request.url.c_str()) != CURLE_OK) {
        *error = "malformed URL: " + job.request.url;
        return false;
    }
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above, so a web server cannot redirect a transfer to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyChunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &job);
    SetMethod(job);
    SetHeaders(job);
    SetSecurity(job);
    SetLimits(job);
    return true;
}

std::string CurlMessage(CURLcode code, const CurlJob& job) {
    std::string text = curl_easy_strerror(code);
    if (job.errorBuffer[0]) text += std::string(": ") + job.errorBuffer;
    return text;
}

// The job's flags are checked before the libcurl code, because a callback that returns 0 arrives
// here as a plain write error. A 404 received whole is CURLE_OK; it becomes ProtocolError with the
// status line as its text, and its body is still handed over.
void Complete(CurlJob& job, CURLcode code) {
    Result result = Result::Success;
    std::string error;
    // A response without body bytes never reached WriteBody, so its head is delivered here. A job
    // cancelled before it got a handle arrives with an error code and skips this step, which reads
    // the handle.
    if (code == CURLE_OK && !job.DeliverHead()) code = CURLE_ABORTED_BY_CALLBACK;
    // Buffered writes may fail only when flushed, so success is not settled before this.
    if (code == CURLE_OK && !job.CloseOutput()) code = CURLE_WRITE_ERROR;
    if (code == CURLE_OK) {
        if (job.head.status >= 400) {
            result = Result::ProtocolError;
            error = job.head.statusLine.empty() ? "HTTP " + std::to_string(job.head.status) : job.head.statusLine;
        }
    } else if (job.IsCancelled()) {
        result = Result::Aborted;
        error = "Request aborted";
    } else if (job.callbackAborted) {
        result = Result::Aborted;
        error = "Request aborted by callback";
    } else if (!job.writeError.empty()) {
        result = Result::WriteError;
        error = job.writeError;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result = Result::Timeout;
        error = CurlMessage(code, job);
    } else {
        result = Result::ConnectionError;
        error = CurlMessage(code, job);
    }
    // A failed transfer skips CloseOutput and may still have its file open; it is closed before
    // waiters are woken.
    job.out.reset();
    TransferWriter::Complete(*job.transfer, result, std::move(error), std::move(job.body));
}

}  // namespace

bool ConfigureJob(CurlJob& job, std::string* error) { return Configure(job, error); }
void CompleteJob(CurlJob& job, CURLcode code) { Complete(job, code); }
void InitCurlOnce() { InitCurlOnceImpl(); }

}  // namespace http
