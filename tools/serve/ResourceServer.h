#pragma once
// Serves a published resource tree over HTTP/1.1 on 127.0.0.1: GET, HEAD and POST of the files under
// the root, single byte ranges (206 with Content-Range, 416 past the end), keep-alive, and the
// faults of ServeFaults. Paths that would leave the root are answered 404. One line per request
// goes to the line sink. Start and Stop from one thread; SetFaults and the counters from any.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tools/serve/ServeFaults.h"

namespace httplib {
class Server;
class DataSink;
struct Request;
struct Response;
}  // namespace httplib

namespace marlin_serve {

class ResourceServer {
public:
    using LineSink = std::function<void(const std::string& line)>;

    explicit ResourceServer(std::string root, ServeFaults faults = {});
    ~ResourceServer();
    ResourceServer(const ResourceServer&) = delete;
    ResourceServer& operator=(const ResourceServer&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and serves on background threads. False when the
    // port cannot be bound.
    bool Start(int port = 0);
    // Stops serving; a stalled or throttled answer is cut short. Idempotent.
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const;

    void SetFaults(ServeFaults faults);
    // Replaces the line sink and returns once no server thread still runs the old one, so its
    // owner may go right after (a test fixture does).
    void SetLineSink(LineSink sink);
    // Requests seen for one path (URL path, e.g. "/v1/Android/a.bundle") and in all.
    int RequestCount(const std::string& path) const;
    int TotalRequests() const;

private:
    struct Plan;

    void Handle(const httplib::Request& req, httplib::Response& res);
    Plan MakePlan(const std::string& path);
    void ServeFile(const httplib::Request& req, httplib::Response& res, const std::string& file, const Plan& plan);
    bool SendBody(int fd, int64_t first, int64_t length, const Plan& plan, int64_t offset, httplib::DataSink& sink);
    bool SleepUnlessStopping(std::chrono::milliseconds duration);
    void Log(const std::string& line);

    const std::string root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;  // guards: faults_, faultUses_, statusUses_, counts_, total_, sink_, sinkCalls_
    std::condition_variable sinkIdle_;  // signalled when sinkCalls_ drops to 0
    int sinkCalls_ = 0;                 // sink calls running on server threads
    ServeFaults faults_;
    int faultUses_ = 0;
    std::map<size_t, int> statusUses_;
    std::map<std::string, int> counts_;
    int total_ = 0;
    LineSink sink_;
};

}  // namespace marlin_serve
