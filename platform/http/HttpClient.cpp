#include "platform/http/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/http/CurlJob.h"

namespace http {

namespace {
// Connections are capped per host and in total: transfers beyond the caps wait in libcurl's
// queue and reuse a finished transfer's connection, instead of each opening its own socket
// (10,000 transfers at once would otherwise open 10,000 connections).
constexpr long kMaxHostConnections = 8;
constexpr long kMaxTotalConnections = 32;
constexpr std::chrono::microseconds kBusyPoll{100};
// Easy handles kept for reuse once their transfer is over (reset, so no option carries over).
constexpr size_t kSpareHandles = 16;

void CapConnections(CURLM* multi) {
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxTotalConnections);
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kMaxTotalConnections);
}
}  // namespace

struct HttpClient::Loop {
    std::mutex mutex;  // guards pending, stopping, multi (its existence, for wake-ups), started
    std::vector<std::unique_ptr<CurlJob>> pending;
    bool stopping = false;
    bool started = false;
    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<size_t> activeCount{0};

    // Worker thread only.
    std::unordered_map<CURL*, std::unique_ptr<CurlJob>> running;
    size_t pacedRunning = 0;  // running jobs with a receive limiter: only then is `running` scanned for pauses
    std::vector<std::unique_ptr<CURL, EasyDeleter>> spareHandles;

    void Recycle(CurlJob& job) {
        if (!job.easy || spareHandles.size() >= kSpareHandles) return;
        curl_easy_reset(job.easy.get());
        spareHandles.push_back(std::move(job.easy));
    }
    void GiveSpareHandle(CurlJob& job) {
        if (spareHandles.empty()) return;
        job.easy = std::move(spareHandles.back());
        spareHandles.pop_back();
    }

    void Wake() {
        std::lock_guard lock(mutex);
        if (multi) curl_multi_wakeup(multi);
    }

    // The count drops before completion so a waiter woken by it sees the count already lowered.
    void Finish(std::unique_ptr<CurlJob> job, CURLcode code) {
        activeCount.fetch_sub(1);
        CompleteJob(*job, code);
        Recycle(*job);
    }
    void Fail(CurlJob& job, Result result, const std::string& error) {
        activeCount.fetch_sub(1);
        TransferWriter::Complete(*job.transfer, result, error, {});
    }

    void StartJobs(std::vector<std::unique_ptr<CurlJob>>& jobs) {
        for (auto& job : jobs) {
            if (job->IsCancelled()) {
                Finish(std::move(job), CURLE_ABORTED_BY_CALLBACK);
                continue;
            }
            GiveSpareHandle(*job);
            std::string error;
            if (!ConfigureJob(*job, &error)) {
                Fail(*job, Result::ConnectionError, error);
            } else if (curl_multi_add_handle(multi, job->easy.get()) != CURLM_OK) {
                Fail(*job, Result::ConnectionError, "cannot queue the transfer");
            } else {
                CURL* easy = job->easy.get();
                if (job->request.receiveLimiter) ++pacedRunning;
                running.emplace(easy, std::move(job));
            }
        }
        jobs.clear();
    }

    void Remove(CURL* easy, CURLcode code) {
        auto it = running.find(easy);
        if (it == running.end()) return;
        auto job = std::move(it->second);
        running.erase(it);
        if (job->request.receiveLimiter) --pacedRunning;
        curl_multi_remove_handle(multi, easy);
        Finish(std::move(job), code);
    }

    void StopCancelled() {
        std::vector<CURL*> cancelled;
        for (auto& [easy, job] : running)
            if (job->IsCancelled()) cancelled.push_back(easy);
        for (CURL* easy : cancelled) Remove(easy, CURLE_ABORTED_BY_CALLBACK);
    }

    // libcurl's own next deadline (a queued transfer's turn, a retry, a time-out), at most 1 s,
    // and no later than the next paced transfer's turn.
    int PollTimeout(std::optional<std::chrono::steady_clock::time_point> nextResume) {
        long wanted = -1;
        curl_multi_timeout(multi, &wanted);
        int timeout = wanted < 0 || wanted > 1000 ? 1000 : static_cast<int>(wanted);
        if (nextResume) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*nextResume - std::chrono::steady_clock::now());
            timeout = std::clamp(static_cast<int>(left.count()), 0, timeout);
        }
        return timeout;
    }

    // Un-pauses the paced transfers whose turn has come; the earliest turn still ahead, if any.
    std::optional<std::chrono::steady_clock::time_point> ResumePaced() {
        std::optional<std::chrono::steady_clock::time_point> next;
        if (pacedRunning == 0) return next;
        std::vector<CURL*> due;
        const auto now = std::chrono::steady_clock::now();
        for (auto& [easy, job] : running) {
            if (!job->paused) continue;
            if (job->resumeAt <= now)
                due.push_back(easy);
            else if (!next || job->resumeAt < *next)
                next = job->resumeAt;
        }
        for (CURL* easy : due) {
            auto it = running.find(easy);
            if (it == running.end()) continue;
            it->second->paused = false;
            // May deliver the held bytes at once, and pause again.
            curl_easy_pause(easy, CURLPAUSE_CONT);
            if (it->second->paused && (!next || it->second->resumeAt < *next)) next = it->second->resumeAt;
        }
        return next;
    }

    // True when a transfer finished.
    bool CollectFinished() {
        bool any = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                Remove(msg->easy_handle, msg->data.result);
                any = true;
            }
        }
        return any;
    }

    void AbortEverything(std::vector<std::unique_ptr<CurlJob>>& jobs) {
        for (auto& job : jobs) Fail(*job, Result::Aborted, SHUT_DOWN);
        jobs.clear();
        std::vector<CURL*> all;
        for (auto& [easy, job] : running) all.push_back(easy);
        for (CURL* easy : all) {
            auto job = std::move(running[easy]);
            running.erase(easy);
            curl_multi_remove_handle(multi, easy);
            Fail(*job, Result::Aborted, SHUT_DOWN);
        }
        pacedRunning = 0;
    }

    // For a moment after a transfer starts or ends the loop polls without sleeping, so the
    // next request of a caller fetching files one after another, or the reply on a reused
    // connection, costs no wake-up of this thread. Idle, it sleeps in the poll.
    void Run() {
        std::vector<std::unique_ptr<CurlJob>> incoming;
        auto busyUntil = std::chrono::steady_clock::now();
        while (true) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                incoming.swap(pending);
            }
            bool active = !incoming.empty();
            StartJobs(incoming);
            StopCancelled();
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            active = CollectFinished() || active;
            const auto nextResume = ResumePaced();
            const auto now = std::chrono::steady_clock::now();
            if (active) busyUntil = now + kBusyPoll;
            curl_multi_poll(multi, nullptr, 0, now < busyUntil ? 0 : PollTimeout(nextResume), nullptr);
        }
        {
            std::lock_guard lock(mutex);
            incoming.swap(pending);
        }
        AbortEverything(incoming);
        std::lock_guard lock(mutex);
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
};

HttpClient::HttpClient() : loop_(std::make_shared<Loop>()) { InitCurlOnce(); }

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(loop_->mutex);
        loop_->stopping = true;
        if (loop_->multi) curl_multi_wakeup(loop_->multi);
    }
    if (loop_->thread.joinable()) loop_->thread.join();
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

std::shared_ptr<Transfer> HttpClient::Submit(Request request) {
    auto transfer = std::make_shared<Transfer>(request.url);
    std::weak_ptr<Loop> weakLoop = loop_;
    TransferWriter::SetWake(*transfer, [weakLoop] {
        if (auto loop = weakLoop.lock()) loop->Wake();
    });
    auto job = std::make_unique<CurlJob>();
    job->transfer = transfer;
    job->request = std::move(request);

    std::lock_guard lock(loop_->mutex);
    if (loop_->stopping) {
        TransferWriter::Complete(*transfer, Result::Aborted, SHUT_DOWN, {});
        return transfer;
    }
    if (!loop_->started) {
        loop_->multi = curl_multi_init();
        if (!loop_->multi) {
            TransferWriter::Complete(*transfer, Result::ConnectionError, "cannot create the transfer loop", {});
            return transfer;
        }
        CapConnections(loop_->multi);
        loop_->started = true;
        loop_->thread = std::thread([loop = loop_.get()] { loop->Run(); });
    }
    loop_->activeCount.fetch_add(1);
    loop_->pending.push_back(std::move(job));
    curl_multi_wakeup(loop_->multi);
    return transfer;
}

size_t HttpClient::ActiveCount() const { return loop_->activeCount.load(); }

}  // namespace http
