#pragma once
// A small game server speaking the client's protocol on 127.0.0.1: it reads client frames
// (16-bit length, TEA ciphertext), answers heartbeats (1000 -> 1001), a login request
// (LOGIN_REQUEST -> LOGIN_REPLY with the request's serial number, result 1, "welcome <name>"),
// followed by a pushed notice (PUSH_NOTICE) that expects the acknowledgement 10046, an error
// request (ERROR_REQUEST -> ERROR_REPLY with result 0), an echo (ECHO_REQUEST -> ECHO_REPLY
// with the same body) and an indication error on request (INDICATION_REQUEST -> 10400).
// Every received message is recorded for tests; the log says when a connection is accepted and
// when a client closes one. Faults for tests: Silent (accepts, never answers) and raw bytes
// sent as they are. Runs its own io thread; any thread may call.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/TEA.h"

namespace marlin_tools {

class GameServer {
public:
    static constexpr int32_t HEARTBEAT = 1000;
    static constexpr int32_t HEARTBEAT_REPLY = 1001;
    static constexpr int32_t LOGIN_REQUEST = 1100;
    static constexpr int32_t LOGIN_REPLY = 1101;
    static constexpr int32_t ERROR_REQUEST = 1200;
    static constexpr int32_t ERROR_REPLY = 1201;
    static constexpr int32_t ECHO_REQUEST = 1300;
    static constexpr int32_t ECHO_REPLY = 1301;
    static constexpr int32_t INDICATION_REQUEST = 1400;
    static constexpr int32_t PUSH_NOTICE = 2001;
    static constexpr int32_t ACKNOWLEDGEMENT = 10046;
    static constexpr int32_t INDICATION_ERROR = 10400;

    struct Received {
        int32_t userId = 0;
        int32_t token = 0;
        int32_t msgId = 0;
        int32_t sn = 0;
        std::string body;
    };
    enum class Behaviour { Answer, Silent };

    // Listens on `address`:`port` (0 picks a free port; the address is a loopback literal,
    // "127.0.0.1" or "::1"); throws std::system_error when it cannot be bound.
    GameServer(GameLogic::TEA::Key key, int port = 0, Behaviour behaviour = Behaviour::Answer,
               const std::string& address = "127.0.0.1");
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    int port() const { return port_; }
    // Whether received messages are kept for received() (on by default; benchmarks turn it
    // off so the record does not grow with every message).
    void SetRecording(bool on);
    // Lines about connections and requests (the CLI prints them).
    void SetLog(std::function<void(const std::string&)> log);

    // A server-to-client frame of `payload`: 32-bit big-endian length, ciphertext.
    static std::vector<uint8_t> ServerFrame(const std::vector<uint8_t>& payload, const GameLogic::TEA::Key& key);
    // The plain payload of a reply: two header fields, msgId, sid, result (both left out for
    // 1001), body.
    static std::vector<uint8_t> ReplyPayload(int32_t msgId, int32_t sid, int32_t result, const std::string& body);

    // Sends bytes as they are to every open connection (split frames, garbage, ...), in
    // pieces of `pieceSize` bytes written one after another (0: one write).
    void SendRaw(std::vector<uint8_t> bytes, size_t pieceSize = 0);
    // Closes every open connection.
    void CloseConnections();

    // Waits (real time, bounded) until `predicate` holds over the received messages.
    bool WaitForReceived(const std::function<bool(const std::vector<Received>&)>& predicate, int timeoutMs = 5000);
    bool WaitForConnections(size_t count, int timeoutMs = 5000);
    std::vector<Received> received() const;
    size_t connectionCount() const;
    size_t acceptedCount() const;
    // Every message received so far, whether or not they are kept for received().
    size_t receivedCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace marlin_tools
