#pragma once
// The process's HTTP client: one libcurl multi handle driven by one worker thread serves every
// transfer, so transfers share the DNS cache and reuse connections; at most 8 connections per
// host and 32 in all are open, further transfers queue until one is free. Submit from any thread;
// callbacks of a Request run on the worker thread; results are read from the Transfer.
// libcurl is initialised once, at the first construction; SIGPIPE is ignored process-wide
// because a peer closing a socket must not kill the process.

#include <memory>

#include "platform/http/Request.h"
#include "platform/http/Transfer.h"

namespace http {

class HttpClient {
public:
    HttpClient();
    // Stops the worker; unfinished transfers complete as Aborted.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client shared by the engine's web requests and the downloader. Lives until exit.
    static HttpClient& Shared();

    // Queues a transfer and starts the worker on first use. Never null: a request that cannot
    // be set up completes at once with ConnectionError and a message. Any thread.
    std::shared_ptr<Transfer> Submit(Request request);
    // Transfers submitted and not yet completed. Any thread.
    size_t ActiveCount() const;

private:
    struct Loop;
    std::shared_ptr<Loop> loop_;
};

}  // namespace http
