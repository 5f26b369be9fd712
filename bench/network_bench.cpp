// The game-server connection against plain peers, as ratios measured in one run over
// interleaved rounds (median and range reported as counters):
// - 64-byte messages end to end (header + encipher + send; receive + framing + decipher +
//   parse + main-thread delivery through the per-frame step) against a raw Asio echo pair
//   doing only the socket work, 16 frames per write. The server side of ours does socket work
//   only as well: it counts the client's frames by their length fields and answers each with
//   a reply frame enciphered once beforehand (a heartbeat reply carrying 64 bytes, delivered
//   by name to the scripts, so that no acknowledgement doubles the traffic);
// - request/response round trips with serial numbers (SendMessageWithCallBack, reply taken
//   in the next frame's step) against a raw Asio ping-pong of the same frame;
// - TEA with arithmetic shifts against a plain C loop of the published algorithm.
// Every round checks its result (message count, bytes echoed, deciphered text).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "app/BaseLogger.h"
#include "app/BehaviourSingleton.h"
#include "app/Util.h"
#include "network/NetworkManager.h"
#include "network/TEA.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "tools/gameserver/GameServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using GameLogic::ByteBuffer;
using GameLogic::TEA;
using marlin_tools::GameServer;

const TEA::Key KEY = {0x1234, -5678, static_cast<int32_t>(0x9ABCDEF0), 42};
constexpr size_t BODY = 64;
constexpr int MESSAGES = 20000;
constexpr int ROUND_TRIPS = 2000;
constexpr int ROUNDS = 9;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reports median and range of per-round ratios (ours / peer in throughput) as counters.
void ReportRatios(benchmark::State& state, std::vector<double> ratios, const char* name) {
    std::sort(ratios.begin(), ratios.end());
    state.counters[std::string(name) + "_median"] = ratios[ratios.size() / 2];
    state.counters[std::string(name) + "_min"] = ratios.front();
    state.counters[std::string(name) + "_max"] = ratios.back();
}

// ---- Ours: a socket client against a server doing socket work only --------------------------

// Answers every client frame whose plain length is `answerLength` with `reply` (other frames,
// such as acknowledgements, are read and dropped). Socket work only: no decipher, no encipher.
class PrebuiltReplyServer {
public:
    PrebuiltReplyServer(std::vector<uint8_t> reply, size_t answerLength)
        : acceptor_(context_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
          reply_(std::move(reply)),
          answerLength_(answerLength) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~PrebuiltReplyServer() {
        std::error_code ignored;
        acceptor_.close(ignored);
        thread_.join();
    }
    int port() const { return acceptor_.local_endpoint().port(); }

private:
    void Serve() {
        asio::ip::tcp::socket peer(context_);
        std::error_code error;
        acceptor_.accept(peer, error);
        if (error) return;
        peer.set_option(asio::ip::tcp::no_delay(true));
        std::vector<uint8_t> in(64 * 1024), out;
        std::vector<uint8_t> pending;
        for (;;) {
            const size_t n = peer.read_some(asio::buffer(in), error);
            if (error) return;
            pending.insert(pending.end(), in.begin(), in.begin() + static_cast<long>(n));
            size_t at = 0;
            out.clear();
            while (pending.size() - at >= 2) {
                const size_t length = (size_t{pending[at]} << 8) | pending[at + 1];
                const size_t frame = 2 + (length + 7) / 8 * 8;
                if (pending.size() - at < frame) break;
                if (length == answerLength_) out.insert(out.end(), reply_.begin(), reply_.end());
                at += frame;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(at));
            if (!out.empty()) asio::write(peer, asio::buffer(out), error);
            if (error) return;
        }
    }

    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    std::vector<uint8_t> reply_;
    size_t answerLength_;
    std::thread thread_;
};

class OurConnection {
public:
    static constexpr size_t REQUEST_LENGTH = 16 + BODY;

    explicit OurConnection(int32_t replyId)
        : server_(GameServer::ServerFrame(GameServer::ReplyPayload(replyId, 1, 1, std::string(BODY, 'e')), KEY),
                  REQUEST_LENGTH) {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        engine::Debug::ResetForTests();
        GameCore::BaseLogger::level = GameCore::LogLevel::Error;
        TEA::SetKey(KEY);
        GameLogic::Util::scriptCaller.Install([this](const std::string& name, const engine::ValueArray& args) {
            if (name == "SocketManager.ReceiveClientHeartBeat" && args.size() == 2 &&
                args[1].AsRef().As<ByteBuffer>()->Remaining() == BODY)
                ++delivered_;
        });
        client_ = GameLogic::NetworkManager::Instance()->AddSocket("127.0.0.1", server_.port());
        client_->Connect();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!client_->IsConnected() && Clock::now() < deadline) engine::Engine::Step(0);
        for (int i = 0; i < 3; ++i) engine::Engine::Step(0);  // the Connected state is taken
    }
    ~OurConnection() {
        GameLogic::NetworkManager::Instance()->Reset();
        GameLogic::Util::scriptCaller.Reset();
        engine::Engine::Reset();
    }
    bool connected() const { return client_->IsConnected(); }

    // Sends `count` 64-byte messages and steps frames until every answer was delivered.
    bool Stream(int count) {
        delivered_ = 0;
        const std::string body(BODY, 'm');
        for (int i = 0; i < count; ++i) {
            auto buffer = std::make_shared<ByteBuffer>();
            buffer->WriteBuffer(body);
            client_->SendMessage(GameServer::ECHO_REQUEST, buffer);
        }
        return StepUntil([&] { return delivered_ >= count; });
    }

    // `count` request/response round trips, each reply taken by its one-shot callback.
    bool RoundTrips(int count) {
        const std::string body(BODY, 'r');
        for (int i = 0; i < count; ++i) {
            bool replied = false;
            auto buffer = std::make_shared<ByteBuffer>();
            buffer->WriteBuffer(body);
            const int32_t serial = client_->serialId();
            client_->SendMessageWithCallBack(GameServer::ECHO_REQUEST, GameServer::ECHO_REPLY, buffer,
                                             engine::MakeCallable([&](const engine::ValueArray& args) {
                                                 replied = args.size() == 1 && args[0].AsRef().As<ByteBuffer>()->Remaining() == BODY;
                                                 return engine::Value();
                                             }));
            if (!StepUntil([&] { return replied; }) || client_->serialId() != serial + 1) return false;
        }
        return true;
    }

private:
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            engine::Engine::Step(0);
        }
        return true;
    }

    PrebuiltReplyServer server_;
    std::shared_ptr<SocketClient> client_;
    int delivered_ = 0;
};

// ---- The peer: raw Asio, socket work only ----------------------------------------------------

class RawEchoPair {
public:
    RawEchoPair() : acceptor_(context_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), client_(context_) {
        server_ = std::thread([this] {
            asio::ip::tcp::socket peer(context_);
            acceptor_.accept(peer);
            peer.set_option(asio::ip::tcp::no_delay(true));
            std::vector<uint8_t> buffer(64 * 1024);
            std::error_code error;
            for (;;) {
                const size_t n = peer.read_some(asio::buffer(buffer), error);
                if (error) return;
                asio::write(peer, asio::buffer(buffer.data(), n), error);
                if (error) return;
            }
        });
        client_.connect(acceptor_.local_endpoint());
        client_.set_option(asio::ip::tcp::no_delay(true));
    }
    ~RawEchoPair() {
        std::error_code ignored;
        client_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        client_.close(ignored);
        server_.join();
    }

    // The same frames ours writes (2 + 80 bytes for a 64-byte body), 16 per write, echoed back.
    bool Stream(int count) {
        const size_t frame = 2 + (16 + BODY + 7) / 8 * 8;
        std::vector<uint8_t> batch(frame * 16, 0x5A);
        const int batches = count / 16;
        std::thread writer([&] {
            for (int i = 0; i < batches; ++i) asio::write(client_, asio::buffer(batch));
        });
        std::vector<uint8_t> back(frame * 16 * static_cast<size_t>(batches));
        std::error_code error;
        asio::read(client_, asio::buffer(back), error);
        writer.join();
        return !error && back.front() == 0x5A && back.back() == 0x5A;
    }

    bool RoundTrips(int count) {
        const size_t frame = 2 + (16 + BODY + 7) / 8 * 8;
        std::vector<uint8_t> out(frame, 0x33), in(frame);
        for (int i = 0; i < count; ++i) {
            asio::write(client_, asio::buffer(out));
            std::error_code error;
            asio::read(client_, asio::buffer(in), error);
            if (error || in != out) return false;
        }
        return true;
    }

private:
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket client_;
    std::thread server_;
};

// Interleaved rounds of ours and the peer over one connection each; ratio = peer time / our
// time (our throughput against the peer's). Returns our total seconds, 0 after a failure.
double InterleavedRounds(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& peer) {
    std::vector<double> ratios;
    double oursTotal = 0;
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            const auto t0 = Clock::now();
            const bool oursOk = ours();
            const auto t1 = Clock::now();
            const bool peerOk = peer();
            const auto t2 = Clock::now();
            if (!oursOk || !peerOk) {
                state.SkipWithError(oursOk ? "the peer failed" : "ours lost messages or replies");
                return 0;
            }
            ratios.push_back(Seconds(t2 - t1) / Seconds(t1 - t0));
            oursTotal += Seconds(t1 - t0);
        }
    }
    ReportRatios(state, ratios, "ratio");
    return oursTotal;
}

void BM_Messages64BytesAgainstRawAsio(benchmark::State& state) {
    OurConnection ours(GameServer::HEARTBEAT_REPLY);
    RawEchoPair peer;
    if (!ours.connected()) {
        state.SkipWithError("the socket client did not connect");
        return;
    }
    const double seconds = InterleavedRounds(state, [&] { return ours.Stream(MESSAGES); }, [&] { return peer.Stream(MESSAGES); });
    if (seconds > 0) state.counters["ours_msgs_per_s"] = MESSAGES * ROUNDS * static_cast<double>(state.iterations()) / seconds;
}

void BM_RoundTripsAgainstRawAsio(benchmark::State& state) {
    OurConnection ours(GameServer::ECHO_REPLY);
    RawEchoPair peer;
    if (!ours.connected()) {
        state.SkipWithError("the socket client did not connect");
        return;
    }
    const double seconds =
        InterleavedRounds(state, [&] { return ours.RoundTrips(ROUND_TRIPS); }, [&] { return peer.RoundTrips(ROUND_TRIPS); });
    if (seconds > 0)
        state.counters["ours_round_trip_us"] = seconds * 1e6 / (ROUND_TRIPS * ROUNDS * static_cast<double>(state.iterations()));
}

// ---- TEA against the published algorithm ------------------------------------------------------

void PublishedEncipher(uint32_t* v, const uint32_t* k) {
    uint32_t y = v[0], z = v[1], sum = 0;
    for (int n = 0; n < 32; ++n) {
        sum += 0x9E3779B9u;
        y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    }
    v[0] = y;
    v[1] = z;
}

void BM_TeaAgainstPublishedLoop(benchmark::State& state) {
    constexpr size_t BLOCKS = 1 << 17;  // 1 MiB
    std::vector<uint8_t> ours(BLOCKS * 8), original(BLOCKS * 8);
    for (size_t i = 0; i < ours.size(); ++i) original[i] = static_cast<uint8_t>(i * 131 + 7);
    std::vector<uint32_t> words(BLOCKS * 2);
    const uint32_t key[4] = {static_cast<uint32_t>(KEY[0]), static_cast<uint32_t>(KEY[1]), static_cast<uint32_t>(KEY[2]),
                             static_cast<uint32_t>(KEY[3])};
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            ours = original;
            auto t0 = Clock::now();
            TEA::encrypt(ours, 0, KEY);
            auto t1 = Clock::now();
            std::memcpy(words.data(), original.data(), original.size());
            auto t2 = Clock::now();
            for (size_t b = 0; b < BLOCKS; ++b) PublishedEncipher(&words[2 * b], key);
            auto t3 = Clock::now();
            benchmark::DoNotOptimize(words.data());
            ratios.push_back(Seconds(t3 - t2) / Seconds(t1 - t0));
            TEA::decrypt(ours, 0, KEY);
            if (ours != original) state.SkipWithError("decipher did not give the plain text back");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ROUNDS * static_cast<int64_t>(ours.size()));
    ReportRatios(state, ratios, "ratio");
}

}  // namespace

BENCHMARK(BM_Messages64BytesAgainstRawAsio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripsAgainstRawAsio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeaAgainstPublishedLoop)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
