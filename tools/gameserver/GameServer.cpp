/*
 * Runs a loopback TCP server for tests on one io thread. Each accepted connection becomes a
 * Session that reads bytes, cuts them into frames, decrypts them, has them recorded and, unless
 * the server is Silent, queues replies. The public methods run on the caller's thread and reach
 * the server in two ways: work on sockets and sessions is posted to the io thread and waited for,
 * while received messages and the accept count sit behind a mutex with a condition variable that
 * wakes the waiting tests. Destruction closes everything on the io thread and then joins it.
 */
#include "tools/gameserver/GameServer.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <exception>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "network/ByteBuffer.h"

namespace marlin_tools {
namespace {

using asio::ip::tcp;
using GameLogic::ByteBuffer;
using GameLogic::TEA;

int32_t BigEndianAt(const std::vector<uint8_t>& bytes, size_t at) { return TEA::byteToInt(bytes, at); }

}  // namespace

class GameServer::Impl {
public:
    // One client connection, used on the io thread only. Its pending read or write handler holds
    // the shared_ptr that keeps it alive; the server keeps just a weak_ptr, so a session ends once
    // no operation is outstanding.
    class Session : public std::enable_shared_from_this<Session> {
    public:
        Session(Impl& server, tcp::socket socket) : server_(server), socket_(std::move(socket)) {}

        // Separate from the constructor because Read calls shared_from_this, which needs a
        // shared_ptr to own the object already.
        void Start() { Read(); }
        // `alone`: written by a write of its own (raw pieces for tests), not gathered.
        void Send(std::vector<uint8_t> bytes, bool alone = false) {
            queue_.push_back({std::move(bytes), alone});
            // With a write in flight the bytes just wait in the queue; its completion handler
            // calls WriteNext and picks them up.
            if (!writing_) WriteNext();
        }
        // Closing cancels the outstanding read and write. Their handlers still run, with an error
        // that Read does not log as a close by the client.
        void Close() {
            std::error_code ignored;
            socket_.close(ignored);
        }
        bool open() const { return socket_.is_open(); }

    private:
        void Read() {
            socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](std::error_code e, size_t n) {
                if (e) {
                    // Said only when the client let go, so a test can tell a closed connection
                    // from one the server dropped itself.
                    if (e == asio::error::eof || e == asio::error::connection_reset)
                        self->server_.Log("connection closed by the client");
                    self->Close();
                    return;
                }
                // TCP keeps no message boundaries: one read may bring part of a frame or several
                // frames, so bytes collect here until ParseFrames can cut whole ones.
                self->pending_.insert(self->pending_.end(), self->chunk_.begin(), self->chunk_.begin() + static_cast<long>(n));
                self->ParseFrames();
                self->Read();
            });
        }

        void ParseFrames() {
            size_t at = 0;
            while (pending_.size() - at >= 2) {
                // The length is big-endian and counts the plain payload; the ciphertext is rounded
                // up to whole 8-byte blocks. Bytes 00 14 give length 20 and padded 24, so the
                // frame takes 26 bytes with its prefix.
                const size_t length = (size_t{pending_[at]} << 8) | pending_[at + 1];
                const size_t padded = (length + 7) / 8 * 8;
                // An incomplete frame stays in pending_, prefix included, because at has not moved
                // past it; the next read tries again.
                if (pending_.size() - at - 2 < padded) break;
                std::vector<uint8_t> frame(pending_.begin() + static_cast<long>(at + 2),
                                           pending_.begin() + static_cast<long>(at + 2 + padded));
                at += 2 + padded;
                TEA::decrypt2(frame, length, 0, server_.key_);
                OnPayload(frame);
            }
            // Consumed bytes are removed once after the loop, so several frames in one read shift
            // the remainder only once.
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
        }

        // The first 12 bytes are user id, token and message id; anything shorter is dropped
        // unrecorded. Serial number and body are taken only from a non-heartbeat of 16 bytes or
        // more; otherwise they stay 0 and empty.
        void OnPayload(const std::vector<uint8_t>& payload) {
            if (payload.size() < 12) return;
            Received message;
            message.userId = BigEndianAt(payload, 0);
            message.token = BigEndianAt(payload, 4);
            message.msgId = BigEndianAt(payload, 8);
            if (message.msgId != HEARTBEAT && payload.size() >= 16) {
                message.sn = BigEndianAt(payload, 12);
                message.body.assign(payload.begin() + 16, payload.end());
            }
            // Recorded before any answer is queued, so a test that has seen the reply can already
            // find the request, and Silent mode still records.
            server_.Record(message);
            if (server_.behaviour_ == Behaviour::Answer) Answer(message);
        }

        void Reply(int32_t msgId, int32_t sid, int32_t result, const std::string& body) {
            Send(ServerFrame(ReplyPayload(msgId, sid, result, body), server_.key_));
        }

        static std::string StringBody(const std::string& text) {
            ByteBuffer body;
            body.WriteString(text);
            const auto bytes = body.ToBytes();
            return std::string(bytes.begin(), bytes.end());
        }

        // Replies to requests carry the serial number of the request, while pushed messages take
        // the next pushSerial_. Ids without a case get no answer.
        void Answer(const Received& m) {
            switch (m.msgId) {
                case HEARTBEAT: {
                    ByteBuffer body;
                    body.WriteIntToByte(static_cast<int32_t>(
                        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
                    const auto bytes = body.ToBytes();
                    // ReplyPayload leaves sid and result out for a heartbeat reply, so the zeros
                    // here are never sent.
                    Reply(HEARTBEAT_REPLY, 0, 0, std::string(bytes.begin(), bytes.end()));
                    break;
                }
                case LOGIN_REQUEST: {
                    std::string name = "player";
                    // A body that cannot be read as a string must not end the io thread with an
                    // exception; the login goes on under the default name.
                    try {
                        ByteBuffer request(std::vector<uint8_t>(m.body.begin(), m.body.end()));
                        name = request.ReadString();
                    } catch (const std::exception&) {
                    }
                    server_.Log("login of \"" + name + "\" (user " + std::to_string(m.userId) + ")");
                    Reply(LOGIN_REPLY, m.sn, 1, StringBody("welcome " + name));
                    // Incremented before use, so the first push of a connection has serial 1.
                    // Indication errors draw on the same counter: a login followed by an
                    // indication request yields 1 and 2.
                    Reply(PUSH_NOTICE, ++pushSerial_, 1, StringBody("the server says hello"));
                    break;
                }
                case ERROR_REQUEST: Reply(ERROR_REPLY, m.sn, 0, StringBody("request refused")); break;
                case ECHO_REQUEST: Reply(ECHO_REPLY, m.sn, 1, m.body); break;
                case INDICATION_REQUEST: Reply(INDICATION_ERROR, ++pushSerial_, 1, StringBody("indication failed")); break;
                case ACKNOWLEDGEMENT: server_.Log("acknowledged push " + std::to_string(m.sn)); break;
                default: break;
            }
        }

        // Everything queued in one gathered write; one write in flight.
        void WriteNext() {
            if (queue_.empty()) {
                writing_ = false;
                return;
            }
            writing_ = true;
            inFlight_.clear();
            // Takes items up to the next one marked alone, or just that one when it is first. A
            // queue of A, B, C (alone), D goes out as three writes: A with B, then C, then D.
            do {
                const bool alone = queue_.front().second;
                if (alone && !inFlight_.empty()) break;
                inFlight_.push_back(std::move(queue_.front().first));
                queue_.pop_front();
                if (alone) break;
            } while (!queue_.empty() && !queue_.front().second);
            std::vector<asio::const_buffer> buffers;
            // These buffers only point into inFlight_, which must therefore stay unchanged until
            // the handler runs; new bytes go to queue_ meanwhile.
            for (const auto& bytes : inFlight_) buffers.emplace_back(asio::buffer(bytes));
            asio::async_write(socket_, buffers, [self = shared_from_this()](std::error_code e, size_t) {
                // After a failed write nothing more can be delivered, so the queue is dropped, and
                // closing the socket ends the pending read too.
                if (e) {
                    self->queue_.clear();
                    self->writing_ = false;
                    self->Close();
                    return;
                }
                self->WriteNext();
            });
        }

        Impl& server_;
        tcp::socket socket_;
        std::array<uint8_t, 8192> chunk_{};
        std::vector<uint8_t> pending_;
        std::deque<std::pair<std::vector<uint8_t>, bool>> queue_;
        std::vector<std::vector<uint8_t>> inFlight_;
        bool writing_ = false;
        int32_t pushSerial_ = 0;
    };

    Impl(TEA::Key key, int port, Behaviour behaviour, const std::string& address)
        : key_(key),
          behaviour_(behaviour),
          acceptor_(context_, tcp::endpoint(asio::ip::make_address(address), static_cast<unsigned short>(port))) {
        // The first accept is queued before the thread starts; without pending work run() would
        // return at once.
        Accept();
        // Started in the body, not the initializer list, because the timer, mutex and other
        // members declared after thread_ must exist before a handler uses them.
        thread_ = std::thread([this] { context_.run(); });
    }

    // The acceptor, the timer and the sessions belong to the io thread, so they are closed there.
    // stop() then makes run() return, which lets the join finish.
    ~Impl() {
        asio::post(context_, [this] {
            std::error_code ignored;
            acceptor_.close(ignored);
            acceptPause_.cancel();
            for (auto& weak : sessions_)
                if (auto s = weak.lock()) s->Close();
            context_.stop();
        });
        thread_.join();
    }

    void Accept() {
        acceptor_.async_accept([this](std::error_code e, tcp::socket socket) {
            // The server is shutting down, so the accept chain ends here and no new accept is
            // started.
            if (e == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (e) {
                // Out of descriptors, or a peer gone before it was taken: the listener goes on
                // (after a pause, so a full descriptor table is not polled in a tight loop).
                // strerror rather than the category's virtual message(): nothing here may need a
                // descriptor or a type lookup while the table is full.
                Log("accept failed: " + (e.category() == asio::system_category() ? std::string(std::strerror(e.value()))
                                                                                 : e.message()));
                acceptPause_.expires_after(std::chrono::milliseconds(50));
                acceptPause_.async_wait([this](std::error_code waited) {
                    if (!waited) Accept();
                });
                return;
            }
            std::error_code ignored;
            // Turns off Nagle's algorithm, so small writes, such as the pieces of SendRaw, are not
            // held back to be merged. A failure to set it is ignored.
            socket.set_option(tcp::no_delay(true), ignored);
            auto session = std::make_shared<Session>(*this, std::move(socket));
            PruneSessions();
            sessions_.push_back(session);
            {
                std::lock_guard lock(mutex_);
                ++accepted_;
            }
            changed_.notify_all();
            Log("connection accepted");
            session->Start();
            Accept();
        });
    }

    // Forgets the sessions that ended, so the list follows the open connections rather than
    // every connection ever accepted.
    void PruneSessions() {
        // The limit doubles with the number of live sessions, which spreads the cost of a scan
        // over many accepts. With none left at the last prune the next comes at 64 entries; with
        // 100 left, at 264.
        if (sessions_.size() < 2 * liveAtLastPrune_ + 64) return;
        std::erase_if(sessions_, [](const std::weak_ptr<Session>& weak) { return weak.expired(); });
        liveAtLastPrune_ = sessions_.size();
    }

    // The counter rises even with recording off; only the stored copy and the wake-up of waiting
    // tests are skipped then.
    void Record(const Received& message) {
        receivedCount_.fetch_add(1, std::memory_order_relaxed);
        if (!recording_.load(std::memory_order_relaxed)) return;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(message);
        }
        changed_.notify_all();
    }

    // The function is copied under the lock and called outside it, so a log callback may itself
    // use methods that lock mutex_.
    void Log(const std::string& line) {
        std::function<void(const std::string&)> log;
        {
            std::lock_guard lock(mutex_);
            log = log_;
        }
        if (log) log(line);
    }

    // Runs fn on the io thread and blocks until it is done, which is why capturing locals by
    // reference works. It must not be called from the io thread itself, for instance from a log
    // callback: the posted work could never start.
    template <class Fn>
    void OnIoThread(Fn fn) {
        std::mutex doneMutex;
        std::condition_variable doneCv;
        bool done = false;
        asio::post(context_, [&] {
            fn();
            // The lock is held through notify_all, so the waiter cannot wake, return and destroy
            // doneCv while it is still being notified.
            std::lock_guard lock(doneMutex);
            done = true;
            doneCv.notify_all();
        });
        std::unique_lock lock(doneMutex);
        doneCv.wait(lock, [&] { return done; });
    }

    // Call on the io thread only, since it walks sessions_. The returned pointers keep the
    // sessions alive while the caller uses them.
    std::vector<std::shared_ptr<Session>> OpenSessions() {
        std::vector<std::shared_ptr<Session>> open;
        for (auto& weak : sessions_)
            if (auto s = weak.lock(); s && s->open()) open.push_back(s);
        return open;
    }

    TEA::Key key_;
    Behaviour behaviour_;
    asio::io_context context_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    asio::steady_timer acceptPause_{context_};
    std::vector<std::weak_ptr<Session>> sessions_;  // io thread only
    size_t liveAtLastPrune_ = 0;                    // io thread only
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> received_;  // guarded by mutex_
    std::atomic<bool> recording_{true};
    std::atomic<size_t> receivedCount_{0};
    size_t accepted_ = 0;            // guarded by mutex_
    std::function<void(const std::string&)> log_;  // guarded by mutex_
};

GameServer::GameServer(TEA::Key key, int port, Behaviour behaviour, const std::string& address)
    : impl_(std::make_unique<Impl>(key, port, behaviour, address)) {
    // Read back from the socket, because with port 0 the system chooses the number.
    port_ = impl_->acceptor_.local_endpoint().port();
}

GameServer::~GameServer() = default;

void GameServer::SetRecording(bool on) { impl_->recording_ = on; }

void GameServer::SetLog(std::function<void(const std::string&)> log) {
    // Log works on a copy, so a line being logged at this moment may still reach the previous
    // function.
    std::lock_guard lock(impl_->mutex_);
    impl_->log_ = std::move(log);
}

// Zero-pads the payload to whole 8-byte blocks and encrypts it, but writes the unpadded size in
// front. A 20-byte payload becomes 24 bytes of ciphertext and a 28-byte frame.
std::vector<uint8_t> GameServer::ServerFrame(const std::vector<uint8_t>& payload, const TEA::Key& key) {
    std::vector<uint8_t> body(payload);
    body.resize((payload.size() + 7) / 8 * 8, 0);
    TEA::encrypt(body, 0, key);
    std::vector<uint8_t> frame(4);
    TEA::intToByte(frame, 0, static_cast<int32_t>(payload.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::vector<uint8_t> GameServer::ReplyPayload(int32_t msgId, int32_t sid, int32_t result, const std::string& body) {
    ByteBuffer payload;
    payload.WriteIntToByte(0);
    payload.WriteIntToByte(0);
    payload.WriteIntToByte(msgId);
    if (msgId != HEARTBEAT_REPLY) {
        payload.WriteIntToByte(sid);
        payload.WriteIntToByte(result);
    }
    payload.WriteBuffer(body);
    return payload.ToBytes();
}

// Adds neither length nor encryption. It returns once the bytes are queued on each open session,
// not once they are sent.
void GameServer::SendRaw(std::vector<uint8_t> bytes, size_t pieceSize) {
    impl_->OnIoThread([&] {
        for (auto& session : impl_->OpenSessions()) {
            if (pieceSize == 0 || pieceSize >= bytes.size()) {
                session->Send(bytes);
                continue;
            }
            // Ten bytes in pieces of 4 go out as 4, 4 and 2; each is marked alone so that
            // WriteNext does not join them again.
            for (size_t at = 0; at < bytes.size(); at += pieceSize)
                session->Send(std::vector<uint8_t>(bytes.begin() + static_cast<long>(at),
                                                   bytes.begin() + static_cast<long>(std::min(bytes.size(), at + pieceSize))),
                              true);
        }
    });
}

void GameServer::CloseConnections() {
    impl_->OnIoThread([&] {
        for (auto& session : impl_->OpenSessions()) session->Close();
    });
}

// The predicate runs with mutex_ held, so it must not call received() or other methods that lock
// it. On timeout the result is whatever the predicate says at that moment.
bool GameServer::WaitForReceived(const std::function<bool(const std::vector<Received>&)>& predicate, int timeoutMs) {
    std::unique_lock lock(impl_->mutex_);
    return impl_->changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return predicate(impl_->received_); });
}

// Counts connections accepted since the server began, including those closed since;
// connectionCount gives the open ones.
bool GameServer::WaitForConnections(size_t count, int timeoutMs) {
    std::unique_lock lock(impl_->mutex_);
    return impl_->changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return impl_->accepted_ >= count; });
}

std::vector<GameServer::Received> GameServer::received() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->received_;
}

size_t GameServer::connectionCount() const {
    size_t count = 0;
    impl_->OnIoThread([&] { count = impl_->OpenSessions().size(); });
    return count;
}

size_t GameServer::receivedCount() const { return impl_->receivedCount_.load(std::memory_order_relaxed); }

size_t GameServer::acceptedCount() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->accepted_;
}

}  // namespace marlin_tools
