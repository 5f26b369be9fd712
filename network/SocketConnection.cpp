/*
 * Carries one connection from name lookup to close as a chain of asio completions. Start posts the
 * lookup, OnResolved picks an address family and connects, OnConnected starts the read loop, and
 * received bytes pass through the frame reader into the hand-over as parsed messages. Outgoing
 * frames take a side path: they gather under a mutex until one posted task moves them to the
 * network thread's own queue. The closed_ flag stops both paths, and it is never reset, so an
 * instance serves a single attempt. Handlers capture a shared pointer to the object, which keeps
 * its buffers alive while an operation is pending.
 */
#include "network/SocketConnection.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <exception>
#include <utility>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "app/BaseLogger.h"

namespace GameLogic {
namespace {

using asio::ip::tcp;

// Counted in bytes, not characters: 256 bytes make 512 hex digits, where a full 8,192-byte read
// would make 16,384.
constexpr size_t CHUNK_LOG_LIMIT = 256;

std::string FamilyName(const tcp::endpoint& endpoint) { return endpoint.address().is_v6() ? "IPv6" : "IPv4"; }

// The received bytes in hexadecimal for the read-failure note (the first CHUNK_LOG_LIMIT).
std::string ChunkText(const uint8_t* data, size_t count) {
    static const char* digits = "0123456789ABCDEF";
    std::string text = "Network received chunk (" + std::to_string(count) + " bytes): ";
    for (size_t i = 0; i < std::min(count, CHUNK_LOG_LIMIT); ++i) {
        // High half first: 0xA7 gives 10, then 7, and so "A7".
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    if (count > CHUNK_LOG_LIMIT) text += "...";
    return text;
}

void SetSocketTimeouts(tcp::socket& socket) {
    timeval limit{1, 0};  // 1000 ms
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

bool SocketConnection::PrefersIPv6(const tcp::resolver::results_type& results) {
    bool anyV4 = false, anyV6 = false;
    for (const auto& entry : results) (entry.endpoint().address().is_v6() ? anyV6 : anyV4) = true;
    // One IPv4 address is enough to choose IPv4, and an empty result also gives false.
    return anyV6 && !anyV4;
}

SocketConnection::SocketConnection(asio::io_context& context, std::shared_ptr<SocketHandOver> handOver,
                                   uint64_t generation)
    : context_(context), resolver_(context), socket_(context), handOver_(std::move(handOver)), generation_(generation) {}

void SocketConnection::Start(Options options) {
    asio::post(context_, [self = shared_from_this(), options = std::move(options)]() mutable {
        // Close may have been called between the post and this task, in which case no lookup is
        // begun.
        if (self->IsClosed()) return;
        self->options_ = std::move(options);
        self->resolver_.async_resolve(
            self->options_.host, std::to_string(self->options_.port),
            [self](const std::error_code& error, const tcp::resolver::results_type& results) {
                self->OnResolved(error, results);
            });
    });
}

void SocketConnection::OnResolved(const std::error_code& error, const tcp::resolver::results_type& results) {
    if (IsClosed()) return;
    if (error) {
        // As a connect that does not complete: the supervisor reports it at its time limit.
        GameCore::BaseLogger::LogWarning("Network GetIPAddressType Exception: " + error.message());
        return;
    }
    for (const auto& entry : results)
        handOver_->DeferLog(generation_, "Network IPAddresssFamily： " + FamilyName(entry.endpoint()) +
                                             "  IP:  " + entry.endpoint().address().to_string());
    const bool v6 = PrefersIPv6(results);
    // Keeps the resolver's order, in which async_connect tries the addresses until one succeeds.
    // With two IPv4 addresses and one IPv6, v6 is false and the list holds the two IPv4 ones.
    std::vector<tcp::endpoint> endpoints;
    for (const auto& entry : results)
        if (entry.endpoint().address().is_v6() == v6) endpoints.push_back(entry.endpoint());
    std::error_code setup;
    socket_.open(v6 ? tcp::v6() : tcp::v4(), setup);
    if (!setup) socket_.set_option(tcp::no_delay(true), setup);
    if (setup) {
        // A local setup error is reported at once, unlike a failed lookup or connect, which is
        // left to the supervisor.
        handOver_->PushState(generation_, options_.reconnect ? NetworkStateType::ReconnectFail : NetworkStateType::ConnectFail);
        GameCore::BaseLogger::LogWarning(setup.message());
        return;
    }
    if (options_.socketTimeouts) SetSocketTimeouts(socket_);
    // Only the chosen family's addresses; a fresh socket per address is not needed since all
    // share the family.
    asio::async_connect(socket_, endpoints,
                        [self = shared_from_this()](const std::error_code& e, const tcp::endpoint&) { self->OnConnected(e); });
}

void SocketConnection::OnConnected(const std::error_code& error) {
    if (IsClosed()) return;
    if (error) return;  // the supervisor reports the failure at its time limit
    // Set before the state is pushed, so that a main thread acting on Connected already finds
    // IsConnected true.
    connected_.store(true, std::memory_order_release);
    StartRead();
    handOver_->PushState(generation_, options_.reconnect ? NetworkStateType::Reconnected : NetworkStateType::Connected);
}

void SocketConnection::StartRead() {
    // Called once after connecting and then only when the previous chunk has been handled, so
    // byteBuffer_ is not overwritten while it is being parsed.
    socket_.async_read_some(asio::buffer(byteBuffer_), [self = shared_from_this()](const std::error_code& e, size_t n) {
        self->OnRead(e, n);
    });
}

void SocketConnection::OnRead(const std::error_code& error, size_t count) {
    // Closing the socket completes the pending read with an error; without this test that would be
    // pushed as a Disconnect.
    if (IsClosed()) return;
    if (error || count < 1) {
        connected_.store(false, std::memory_order_release);
        const bool endOfStream = !error || error == asio::error::eof;
        handOver_->PushState(generation_, NetworkStateType::Disconnect,
                             endOfStream ? std::string("bytesRead < 1") : error.message());
        return;
    }
    try {
        // An exception from framing or parsing ends the read chain, as StartRead is not reached.
        // Messages already pushed from the same chunk stay in the hand-over.
        OnReceive(count);
    } catch (const std::exception& e) {
        FailRead(std::string("Network Read Exception: ") + e.what());
        GameCore::BaseLogger::Log(ChunkText(byteBuffer_.data(), count));
        return;
    }
    byteBuffer_.fill(0);
    StartRead();
}

void SocketConnection::OnReceive(size_t count) {
    // TCP keeps no message boundaries, so one read may complete no message or several.
    memStream_.Append(byteBuffer_.data(), count, [this](std::vector<uint8_t> payload) {
        handOver_->PushMessage(generation_, NetMsg::Parse(std::move(payload)));
    });
}

void SocketConnection::FailRead(const std::string& message) {
    GameCore::BaseLogger::LogError(message);
    connected_.store(false, std::memory_order_release);
    // Drops any partly received frame. The socket itself is closed only by Close.
    memStream_.Reset();
    handOver_->PushState(generation_, NetworkStateType::Disconnect, message);
}

void SocketConnection::Write(std::vector<uint8_t> frame) {
    bool schedule = false;
    {
        std::lock_guard lock(pendingMutex_);
        pendingWrites_.push_back(std::move(frame));
        // Only the caller that finds the flag false posts a task. Three quick writes give one
        // post: the first schedules it, the other two just append.
        schedule = !std::exchange(takeScheduled_, true);
    }
    if (schedule) asio::post(context_, [self = shared_from_this()] { self->TakePendingWrites(); });
}

void SocketConnection::TakePendingWrites() {
    std::vector<std::vector<uint8_t>> taken;
    {
        std::lock_guard lock(pendingMutex_);
        taken.swap(pendingWrites_);
        // Cleared under the same lock as the swap: a frame added later sees false and posts again,
        // so it cannot be left behind without a task.
        takeScheduled_ = false;
    }
    if (IsClosed()) return;
    for (auto& frame : taken) writeQueue_.push_back(std::move(frame));
    // If a write is in flight, its OnWrite calls WriteNext, which picks these frames up.
    if (!writing_) WriteNext();
}

void SocketConnection::WriteNext() {
    if (writeQueue_.empty()) {
        writing_ = false;
        return;
    }
    writing_ = true;
    // Everything queued goes out in one gathered write: still one write in flight.
    inFlight_.clear();
    while (!writeQueue_.empty()) {
        inFlight_.push_back(std::move(writeQueue_.front()));
        writeQueue_.pop_front();
    }
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(inFlight_.size());
    // The buffers only point into inFlight_, so its frames must stay untouched until OnWrite runs.
    for (const auto& frame : inFlight_) buffers.emplace_back(asio::buffer(frame));
    asio::async_write(socket_, buffers, [self = shared_from_this()](const std::error_code& e, size_t) { self->OnWrite(e); });
}

void SocketConnection::OnWrite(const std::error_code& error) {
    if (IsClosed()) return;
    if (error) {
        GameCore::BaseLogger::LogError("OnWrite--->>>" + error.message());
        // Queued frames are dropped and no state is pushed here; Disconnect comes from the read
        // side alone.
        writeQueue_.clear();
        writing_ = false;
        return;
    }
    inFlight_.clear();  // the written frames are released here
    WriteNext();
}

void SocketConnection::Close() {
    // The exchange lets only the first call through, so the socket close is posted once.
    if (closed_.exchange(true, std::memory_order_acq_rel)) return;
    connected_.store(false, std::memory_order_release);
    asio::post(context_, [self = shared_from_this()] { self->CloseSocket(); });
}

void SocketConnection::CloseSocket() {
    resolver_.cancel();
    std::error_code ignored;
    // Shutdown fails on a socket that never connected, which is harmless here, so its error is
    // discarded.
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    // The write queue and the read buffer stay until the connection is released: a cancelled
    // operation may still name them until its handler has run.
}

}  // namespace GameLogic
