#pragma once
// The one Asio io_context and the one thread that runs it for every socket client: connect,
// resolve, read and write completions all run there, one at a time. Clients share it through
// Shared(); it stops and joins when the last holder lets go. Holders are main-thread objects
// (socket clients); completion handlers never hold it, so the last release never happens on
// the network thread itself.

#include <memory>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace GameLogic {

class NetworkThread {
public:
    // The running instance, started on first use.
    static std::shared_ptr<NetworkThread> Shared();

    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    asio::io_context& context() { return context_; }
    bool IsCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
};

}  // namespace GameLogic
