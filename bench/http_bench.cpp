// Loopback GET throughput: the shared-multi HTTP client against plain libcurl easy transfers
// (the peer), and the client's 512 KiB receive buffer against a 16 KiB one; small files one after
// another; a burst of 2,000 transfers submitted at once. Every transfer's outcome and size is
// checked.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/HttpClient.h"

namespace {

// Measures HTTP GETs from a server running inside the benchmark process. The server answers
// /body?n=N with N filler bytes, and SharedServer() starts it on first use and keeps it for all
// the benchmarks. The client benchmarks submit a request and wait on the returned transfer, while
// the curl ones drive a single easy handle on their own thread. Both sides compare the received
// length with the requested one and mark the benchmark as failed on a mismatch.
class Server {
public:
    Server() {
        server_.Get("/body", [this](const httplib::Request& req, httplib::Response& res) {
            size_t n = std::stoul(req.get_param_value("n"));
            res.set_content_provider(n, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The library calls the provider again with the remaining
                                         // length until n bytes are sent, and each call gives at
                                         // most one block: a 64 MiB body takes 64 calls. The
                                         // offset does not matter because all the bytes are the
                                         // same.
                                         size_t chunk = std::min(length, block_.size());
                                         (void)offset;
                                         return sink.write(block_.data(), chunk);
                                     });
        });
        server_.set_tcp_nodelay(true);  // headers and body go out in separate writes
        // The system picks a free port, so no fixed one can clash. Binding before the thread
        // starts means port_ is already set when Url() needs it, and the loop below holds the
        // constructor until the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~Server() {
        // listen_after_bind() blocks its thread until the server is stopped, so stop() must come
        // before join() or the join would never return.
        server_.stop();
        thread_.join();
    }
    std::string Url(size_t n) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/body?n=" + std::to_string(n);
    }

private:
    httplib::Server server_;
    // Requests share this 1 MiB block and only read it, so no body has to be built in memory,
    // however large n is.
    std::string block_ = std::string(1 << 20, 'x');
    std::thread thread_;
    int port_ = 0;
};

Server& SharedServer() {
    static Server server;
    return server;
}

void ClientGet(benchmark::State& state, size_t bufferSize) {
    auto size = static_cast<size_t>(state.range(0));
    std::string url = SharedServer().Url(size);
    // Created once, outside the timed loop, so its set-up is not measured.
    http::HttpClient client;
    for (auto _ : state) {
        http::Request r;
        r.url = url;
        r.bufferSize = bufferSize;
        uint64_t received = 0;
        // The chunks are only counted, which keeps the cost of storing a large body out of the
        // measurement. The counter is local to the iteration, so it starts at 0 for each transfer.
        r.onBody = [&received](std::string_view chunk) {
            received += chunk.size();
            return true;
        };
        auto t = client.Submit(std::move(r));
        t->Wait(std::chrono::seconds(60));
        if (t->result() != http::Result::Success || received != size) state.SkipWithError("transfer failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_HttpClientGet(benchmark::State& state) { ClientGet(state, http::Request::DEFAULT_BUFFER_SIZE); }
void BM_HttpClientGet16K(benchmark::State& state) { ClientGet(state, 16 * 1024); }

// libcurl treats any return value other than the number of bytes it passed as a write error and
// aborts the transfer, so the full size * n is returned. The user pointer must be a uint64_t, as
// set through CURLOPT_WRITEDATA.
size_t Count(char*, size_t size, size_t n, void* user) {
    *static_cast<uint64_t*>(user) += size * n;
    return size * n;
}

// The peer: one reused easy handle, curl_easy_perform on the benchmark thread, default buffer.
void BM_CurlEasyGet(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    std::string url = SharedServer().Url(size);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The deleter frees the handle on every way out of the function.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    uint64_t received = 0;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals, which matters in a process that also runs the server's
    // threads.
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, Count);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &received);
    for (auto _ : state) {
        // The handle and the counter are reused, and Count() only adds. Without this, a second
        // 1,024-byte transfer would show 2,048 and fail the check.
        received = 0;
        if (curl_easy_perform(easy.get()) != CURLE_OK || received != size) state.SkipWithError("transfer failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Small files fetched one after another (each waits for the previous), as a file list does
// with tiny entries: the client against one reused easy handle.
constexpr int kSequentialFiles = 50;

void BM_HttpClientSequential1K(benchmark::State& state) {
    std::string url = SharedServer().Url(1 << 10);
    http::HttpClient client;
    for (auto _ : state) {
        for (int i = 0; i < kSequentialFiles; ++i) {
            http::Request r;
            r.url = url;
            auto t = client.Submit(std::move(r));
            // Waiting inside the loop is what makes the fetches sequential: a request is submitted
            // only after the previous one has ended, so per-request latency adds up 50 times per
            // iteration.
            t->Wait(std::chrono::seconds(60));
            // No onBody is set here, so the body is read from the transfer itself.
            if (t->result() != http::Result::Success || t->body().size() != (1u << 10)) {
                state.SkipWithError("transfer failed");
                return;
            }
        }
    }
    // Items are files, so 10 iterations count as 500.
    state.SetItemsProcessed(state.iterations() * kSequentialFiles);
}

// The data has no terminating zero, so the length is passed explicitly. Returning anything but the
// full length would make libcurl abort.
size_t Append(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

void BM_CurlEasySequential1K(benchmark::State& state) {
    std::string url = SharedServer().Url(1 << 10);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::string body;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        for (int i = 0; i < kSequentialFiles; ++i) {
            // Append() adds to whatever is there, so the string is emptied before each file to
            // keep the size check exact.
            body.clear();
            if (curl_easy_perform(easy.get()) != CURLE_OK || body.size() != (1u << 10)) {
                state.SkipWithError("transfer failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kSequentialFiles);
}

// Many small transfers submitted at once: the client's connection caps queue them and reuse
// a few connections instead of opening one per transfer.
void BM_HttpClientBurst2000(benchmark::State& state) {
    std::string url = SharedServer().Url(1 << 10);
    http::HttpClient client;
    for (auto _ : state) {
        // Keeping the handles lets all 2,000 requests be submitted before the first wait; waiting
        // in the submit loop would make the burst sequential.
        std::vector<std::shared_ptr<http::Transfer>> transfers;
        transfers.reserve(2000);
        for (int i = 0; i < 2000; ++i) {
            http::Request r;
            r.url = url;
            transfers.push_back(client.Submit(std::move(r)));
        }
        for (auto& t : transfers) {
            // The limit applies to each wait, not to the whole burst. Waiting in submission order
            // costs nothing extra, as the iteration ends only when the slowest transfer is done.
            t->Wait(std::chrono::seconds(120));
            if (t->result() != http::Result::Success || t->body().size() != (1u << 10)) {
                state.SkipWithError("transfer failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

// Real time is reported because the client's benchmark thread mostly waits, and its CPU time alone
// would make the transfers look far too cheap.
BENCHMARK(BM_HttpClientSequential1K)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlEasySequential1K)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpClientBurst2000)->UseRealTime()->Unit(benchmark::kMillisecond);
// The arguments are body sizes read through state.range(0): 1,024 bytes, where the per-request
// cost dominates, and 67,108,864 bytes, where moving the data does. The three benchmarks use the
// same sizes so that their rows can be compared.
BENCHMARK(BM_HttpClientGet)->Arg(1 << 10)->Arg(64 << 20)->UseRealTime();
BENCHMARK(BM_HttpClientGet16K)->Arg(1 << 10)->Arg(64 << 20)->UseRealTime();
BENCHMARK(BM_CurlEasyGet)->Arg(1 << 10)->Arg(64 << 20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
