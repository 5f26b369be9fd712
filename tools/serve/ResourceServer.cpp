/*
 * Serves the files below a root folder over HTTP on the loopback address and misbehaves on purpose
 * where the configured faults say so. Each request first gets a Plan, taken under the mutex, which
 * may replace the status or spoil the body; the path is then resolved inside the root and the file
 * goes out step by step through SendBody. Start binds the port before its thread begins to listen,
 * and Stop raises a flag that the sleeps and body steps watch, then joins that thread. Counters,
 * faults and the log sink are shared between threads under one mutex, which is released before
 * sleeping, sending or calling the sink.
 */
#include "tools/serve/ResourceServer.h"

#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/SafePath.h"

namespace fs = std::filesystem;

namespace marlin_serve {

namespace {

// Both ends are inclusive. When suffix is 0 or more it alone decides the range, and first and last
// are ignored.
struct ByteRange {
    int64_t first = 0;
    int64_t last = -1;    // -1: to the end
    int64_t suffix = -1;  // "bytes=-n": the last n bytes
};

// Accepts the text only if all of it is one non-negative number that fits, so "12x", "-5" and an
// overflow fail. A header can therefore never produce the -1 that marks an unset field.
bool ParseNumber(std::string_view text, int64_t* out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && ptr == text.data() + text.size() && *out >= 0;
}

// One range of the form "bytes=a-b", "bytes=a-" or "bytes=-n"; several ranges or anything
// else is treated as no range (the whole file).
std::optional<ByteRange> ParseRange(std::string_view header) {
    constexpr std::string_view prefix = "bytes=";
    if (header.substr(0, prefix.size()) != prefix) return std::nullopt;
    header.remove_prefix(prefix.size());
    if (header.find(',') != std::string_view::npos) return std::nullopt;
    const size_t dash = header.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    ByteRange range;
    std::string_view a = header.substr(0, dash);
    std::string_view b = header.substr(dash + 1);
    // "bytes=-500" has nothing before the dash and sets suffix to 500; "bytes=100-199" sets first
    // and last; "bytes=-" fails because the empty rest is no number.
    if (a.empty()) {
        if (!ParseNumber(b, &range.suffix)) return std::nullopt;
        return range;
    }
    if (!ParseNumber(a, &range.first)) return std::nullopt;
    // A backward range such as "bytes=5-2" counts as no range, so the whole file is sent.
    if (!b.empty() && (!ParseNumber(b, &range.last) || range.last < range.first)) return std::nullopt;
    return range;
}

// Closes the descriptor when destroyed. Share it through a shared_ptr and do not copy it, as two
// copies would close the same descriptor twice.
struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// What one request gets: an overriding status, and the body faults when they apply to it.
struct ResourceServer::Plan {
    // 0 means no override: the file decides the status.
    int status = 0;
    bool faulty = false;
    // A copy, so that SetFaults during a download does not change an answer already under way.
    // Meaningful only when faulty is set.
    ServeFaults faults;
};

ResourceServer::ResourceServer(std::string root, ServeFaults faults)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()), faults_(std::move(faults)) {}

// Joins the server thread before the members go, since the handlers use this object.
ResourceServer::~ResourceServer() { Stop(); }

bool ResourceServer::Start(int port) {
    server_->set_keep_alive_timeout(5);
    server_->set_keep_alive_max_count(100000);
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    // A download with a form body posts it; the answer is the same file.
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    // Gives lines such as "GET /a.bundle 206 range=bytes=100-"; range and body appear only when
    // the request had them.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::string line = req.method + " " + req.path + " " + std::to_string(res.status);
        const std::string range = req.get_header_value("Range");
        if (!range.empty()) line += " range=" + range;
        if (!req.body.empty()) line += " body=" + req.get_header_value("Content-Type") + ":" + req.body;
        Log(line);
    });
    // Port 0 lets the system pick a free port. Either way port_ ends up as the bound port, or not
    // positive on failure.
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) return false;
    // The port is already bound here, so port_ and BaseUrl() are final before the thread starts.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits until the server accepts requests, for about two seconds at most (1000 times 2 ms).
    for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
}

void ResourceServer::Stop() {
    // Set before the join, so that delayed, stalled or throttled answers give up instead of
    // holding it back. Nothing here clears the flag again, so an object serves for one Start and
    // Stop.
    stopping_.store(true);
    // Makes a second Stop harmless, as when the destructor follows an explicit call.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string ResourceServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void ResourceServer::SetFaults(ServeFaults faults) {
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
    // Uses are counted against the old rules, and statusUses_ by position in their list, so both
    // start afresh. The request counts carry on.
    faultUses_ = 0;
    statusUses_.clear();
}

// Once this returns the old sink is no longer running, and what it refers to may be destroyed. Do
// not call it from inside a sink: it would wait for that very call to end.
void ResourceServer::SetLineSink(LineSink sink) {
    std::unique_lock lock(mutex_);
    sink_ = std::move(sink);
    // A server thread may be running the old sink outside the lock: wait it out.
    sinkIdle_.wait(lock, [this] { return sinkCalls_ == 0; });
}

// `path` is compared as requested, with its leading slash. Requests answered with an error count
// too.
int ResourceServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int ResourceServer::TotalRequests() const {
    std::lock_guard lock(mutex_);
    return total_;
}

void ResourceServer::Log(const std::string& line) {
    LineSink sink;
    {
        std::lock_guard lock(mutex_);
        if (!sink_) return;
        sink = sink_;
        // Raised under the same lock as the copy, so SetLineSink cannot miss a call that is about
        // to begin.
        ++sinkCalls_;
    }
    sink(line);  // no lock held: the sink takes locks of its own
    std::lock_guard lock(mutex_);
    if (--sinkCalls_ == 0) sinkIdle_.notify_all();
}

// Counts the request and uses up the faults that apply to it, in one locked step, so parallel
// requests cannot share the last use of a rule.
ResourceServer::Plan ResourceServer::MakePlan(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++counts_[path];
    ++total_;
    Plan plan;
    for (size_t i = 0; i < faults_.statuses.size(); ++i) {
        const StatusRule& rule = faults_.statuses[i];
        if (rule.path != path) continue;
        int& used = statusUses_[i];
        // A used-up rule lets the next one for the path take over: 503 twice followed by 404 once
        // gives 503, 503, 404, and then the file. Negative times never run out.
        if (rule.times >= 0 && used >= rule.times) continue;
        ++used;
        plan.status = rule.status;
        break;
    }
    // An empty path matches any request here, whereas a status rule needs its exact path. A use is
    // spent even when a status override applies to the same request.
    if (faults_.HasBodyFault() && (faults_.path.empty() || faults_.path == path) &&
        (faults_.times < 0 || faultUses_ < faults_.times)) {
        ++faultUses_;
        plan.faulty = true;
        plan.faults = faults_;
    }
    return plan;
}

void ResourceServer::Handle(const httplib::Request& req, httplib::Response& res) {
    // Ranges are answered here, by our own rules (and faults), not by the library's.
    const_cast<httplib::Request&>(req).ranges.clear();
    const Plan plan = MakePlan(req.path);
    // The delay comes before the status override, so a slow error can be produced by combining the
    // two.
    if (plan.faulty && plan.faults.delay.count() > 0 && !SleepUnlessStopping(plan.faults.delay)) {
        res.status = 503;
        return;
    }
    if (plan.status != 0) {
        res.status = plan.status;
        res.set_content("", "text/plain");
        return;
    }
    std::string relative = req.path;
    while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    const auto file = GameCore::SafePath::ResolveInside(root_, relative);
    std::error_code ec;
    // A path that does not resolve inside the root, a missing file and a folder all get the same
    // 404.
    if (!file || !fs::is_regular_file(*file, ec)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return;
    }
    ServeFile(req, res, *file, plan);
}

void ResourceServer::ServeFile(const httplib::Request& req, httplib::Response& res, const std::string& file,
                               const Plan& plan) {
    std::error_code ec;
    const int64_t size = static_cast<int64_t>(fs::file_size(file, ec));
    // Shared because the library asks for the body after this function has returned; the
    // provider's copy keeps the file open until then.
    auto handle = std::make_shared<FileHandle>();
    handle->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (ec || handle->fd < 0) {
        res.status = 500;
        res.set_content("cannot read\n", "text/plain");
        return;
    }
    int64_t first = 0;
    int64_t last = size - 1;
    res.status = 200;
    const auto range = ParseRange(req.get_header_value("Range"));
    if (range && !(plan.faulty && plan.faults.ignoreRanges)) {
        if (range->suffix >= 0) {
            // A suffix longer than the file gives all of it: the last 500 bytes of 100 start at 0.
            first = std::max<int64_t>(0, size - range->suffix);
        } else {
            first = range->first;
            // An end past the file is cut back: 90-200 of a 100-byte file becomes 90-99, 10 bytes.
            if (range->last >= 0) last = std::min(range->last, size - 1);
        }
        // Also catches any range of an empty file, where first cannot be below a size of 0.
        if (first >= size || (range->suffix == 0)) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            res.set_content("", "text/plain");
            return;
        }
        res.status = 206;
        res.set_header("Content-Range",
                       "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
    }
    res.set_header("Accept-Ranges", "bytes");
    const int64_t length = last - first + 1;
    // The length told to the client, which the fault may shift from the real one: 1000 bytes with
    // a delta of 50 announce 1050, and the connection closes after 1000.
    const int64_t announced = std::max<int64_t>(0, length + (plan.faulty ? plan.faults.contentLengthDelta : 0));
    if (announced == 0) {  // the library sends no Content-Length for an empty provider
        res.set_content("", "application/octet-stream");
        return;
    }
    res.set_content_provider(static_cast<size_t>(announced), "application/octet-stream",
                             [this, handle, first, length, plan](size_t offset, size_t, httplib::DataSink& sink) {
                                 return SendBody(handle->fd, first, length, plan, static_cast<int64_t>(offset), sink);
                             });
}

// One step of a body: up to one piece (a throttled slice, or everything left when the
// announced length is short), stopping at the drop and stall points. False ends the answer
// and closes the connection: after a drop, or once the real bytes run out before the
// announced length.
bool ResourceServer::SendBody(int fd, int64_t first, int64_t length, const Plan& plan, int64_t offset,
                              httplib::DataSink& sink) {
    const ServeFaults* f = plan.faulty ? &plan.faults : nullptr;
    if (stopping_.load() || offset >= length) return false;
    constexpr int64_t PIECE = 64 * 1024;
    int64_t end = length;
    int64_t budget = PIECE;
    // One slice per 50 ms step, thus a twentieth of the rate: 100000 bytes per second go out as
    // 5000 at a time. At least 1 byte keeps very low rates moving.
    if (f && f->throttleBytesPerSecond > 0) budget = std::max<int64_t>(1, f->throttleBytesPerSecond / 20);
    // The library stops asking once the announced length is reached, so the surplus bytes must go
    // out in this same step. Set after the throttle because it has to replace that budget.
    if (f && f->contentLengthDelta < 0) budget = length - offset;
    if (f && f->dropAfterBytes >= 0) {
        if (offset >= f->dropAfterBytes) return false;
        // Ends the step exactly at the drop point, so the next call finds offset there and closes
        // the connection.
        end = std::min(end, f->dropAfterBytes);
    }
    if (f && f->stallAfterBytes >= 0) {
        // The stall needs offset to equal its point exactly, which the next line ensures by ending
        // the earlier step there. Sending then moves past it, so it happens once.
        if (offset == f->stallAfterBytes && !SleepUnlessStopping(f->stallFor)) return false;
        if (offset < f->stallAfterBytes) end = std::min(end, f->stallAfterBytes);
    }
    // The middle of the part being sent, not of the file, so a resumed range has its own corrupted
    // byte.
    const int64_t middle = length / 2;
    std::vector<char> buffer(static_cast<size_t>(std::min(PIECE, std::max<int64_t>(1, end - offset))));
    int64_t sent = 0;
    const int64_t target = std::min(budget, end - offset);
    while (sent < target) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(buffer.size()), target - sent);
        const int64_t at = offset + sent;
        // Reads at an absolute position and may return less than asked, hence the loop. Nothing
        // read means the file has become shorter or failed, and the answer ends.
        const ssize_t got = ::pread(fd, buffer.data(), static_cast<size_t>(n), first + at);
        if (got <= 0) return false;
        // Flips one byte, in the piece that contains the middle; the length stays right, so only a
        // check of the content can notice.
        if (f && f->corruptBody && middle >= at && middle < at + got) buffer[static_cast<size_t>(middle - at)] ^= '\xFF';
        if (!sink.write(buffer.data(), static_cast<size_t>(got))) return false;
        sent += got;
    }
    if (f && f->throttleBytesPerSecond > 0 && !SleepUnlessStopping(std::chrono::milliseconds(50))) return false;
    return true;
}

// Sleeps in steps of at most 10 ms so that Stop is noticed quickly. False means the server is
// stopping and the caller should give up its answer.
bool ResourceServer::SleepUnlessStopping(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_.load()) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), until - std::chrono::steady_clock::now()));
    }
    return !stopping_.load();
}

}  // namespace marlin_serve
