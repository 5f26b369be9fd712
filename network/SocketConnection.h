#pragma once
// One TCP connection attempt of a socket client, run on the network thread: asynchronous
// resolve (IPv4 and IPv6), connect, the read chain (one 8,192-byte read outstanding, framed by
// a FrameReader) and the write chain (one write outstanding, later frames queued behind it).
// Results go into the client's SocketHandOver under the generation the connection was made
// in. The main thread calls Start, Write and Close, which only post work to the network
// thread; the socket itself is touched on that thread alone. After Close every completion
// ends quietly. Held by shared pointer by the client and by its own pending handlers.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <asio/ip/tcp.hpp>

#include "network/FrameReader.h"
#include "network/SocketHandOver.h"

namespace GameLogic {

class SocketConnection : public std::enable_shared_from_this<SocketConnection> {
public:
    static constexpr size_t MAX_READ = 8192;
    // The address family of a resolved name: IPv6 only when every address is IPv6.
    static bool PrefersIPv6(const asio::ip::tcp::resolver::results_type& results);

    struct Options {
        std::string host;
        int port = 0;
        bool reconnect = false;  // the completion pushes Reconnected instead of Connected
        bool socketTimeouts = true;  // send and receive time-outs of 1000 ms
    };

    SocketConnection(asio::io_context& context, std::shared_ptr<SocketHandOver> handOver, uint64_t generation);

    // Main thread: begin resolving and connecting.
    void Start(Options options);
    // Main thread: queue a complete frame behind any write in flight.
    void Write(std::vector<uint8_t> frame);
    // Main thread: no completion reports anything from now on; the socket is closed on the
    // network thread.
    void Close();

    bool IsConnected() const { return connected_.load(std::memory_order_acquire); }
    bool IsClosed() const { return closed_.load(std::memory_order_acquire); }

private:
    void OnResolved(const std::error_code& error, const asio::ip::tcp::resolver::results_type& results);
    void OnConnected(const std::error_code& error);
    void StartRead();
    void OnRead(const std::error_code& error, size_t count);
    void OnReceive(size_t count);
    void FailRead(const std::string& message);
    void TakePendingWrites();
    void WriteNext();
    void OnWrite(const std::error_code& error);
    void CloseSocket();

    asio::io_context& context_;
    asio::ip::tcp::resolver resolver_;
    asio::ip::tcp::socket socket_;
    std::shared_ptr<SocketHandOver> handOver_;
    const uint64_t generation_;
    Options options_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> closed_{false};
    // Frames handed over by the main thread; one post carries every frame queued until the
    // network thread takes them.
    std::mutex pendingMutex_;
    std::vector<std::vector<uint8_t>> pendingWrites_;  // guarded by pendingMutex_
    bool takeScheduled_ = false;                       // guarded by pendingMutex_
    // Network thread only:
    std::array<uint8_t, MAX_READ> byteBuffer_{};
    FrameReader memStream_;
    std::deque<std::vector<uint8_t>> writeQueue_;
    // The frames of the one write in flight, written together in one gathered write.
    std::vector<std::vector<uint8_t>> inFlight_;
    bool writing_ = false;
};

}  // namespace GameLogic
