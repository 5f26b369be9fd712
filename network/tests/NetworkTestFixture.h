#pragma once
// Fixture of the networking tests: a fresh engine and singletons, the test key, every log line
// and every by-name script call recorded, and helpers that step frames on the virtual clock
// while real sockets on 127.0.0.1 do their work (bounded by real time).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/BehaviourSingleton.h"
#include "app/Util.h"
#include "network/NetworkManager.h"
#include "network/NetworkSettings.h"
#include "network/TEA.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace network_testing {

inline const GameLogic::TEA::Key TEST_KEY = {0x1234, -5678, static_cast<int32_t>(0x9ABCDEF0), 42};

struct ScriptCall {
    std::string name;
    engine::ValueArray args;
};

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        GameCore::BaseLogger::level = GameCore::LogLevel::All;
        GameLogic::AppConst::ConnectTimeout = 3.0f;
        GameLogic::AppConst::HttpTimeout = 3.0f;
        GameLogic::AppConst::UserId = 77;
        GameLogic::AppConst::Token = 88;
        GameLogic::NetworkSettings::Clear();
        GameLogic::TEA::SetKey(TEST_KEY);
        sink_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            std::lock_guard lock(logMutex_);
            logs_.emplace_back(type, message);
        });
        GameLogic::Util::scriptCaller.Install([this](const std::string& name, const engine::ValueArray& args) {
            calls.push_back({name, args});
            if (auto found = onCall.find(name); found != onCall.end()) found->second(args);
        });
    }

    void TearDown() override {
        if (auto manager = GameLogic::NetworkManager::Existing()) manager->Reset();
        GameLogic::Util::scriptCaller.Reset();
        engine::Debug::RemoveSink(sink_);
        GameLogic::NetworkSettings::Clear();
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
    }

    std::shared_ptr<SocketClient> NewClient(int port, const std::string& host = "127.0.0.1") {
        return GameLogic::NetworkManager::Instance()->AddSocket(host, port);
    }

    // One frame on the virtual clock.
    static void Frame(double dt = 1.0 / 60) { engine::Engine::Step(dt); }

    // Frames without virtual time passing (so no time limit runs out) until `done`, waiting a
    // little real time between them; false after `limit` of real time.
    static bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // `seconds` of virtual time in frames of 0.1 s.
    static void Advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) Frame(0.1);
    }

    size_t CallCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& call : calls) n += call.name == name;
        return n;
    }
    bool Called(const std::string& name) const { return CallCount(name) > 0; }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.name);
        return names;
    }

    size_t LogCount(const std::string& part, engine::LogType type) {
        std::lock_guard lock(logMutex_);
        size_t n = 0;
        for (const auto& [t, message] : logs_) n += t == type && message.find(part) != std::string::npos;
        return n;
    }
    bool Logged(const std::string& part) {
        std::lock_guard lock(logMutex_);
        for (const auto& entry : logs_)
            if (entry.second.find(part) != std::string::npos) return true;
        return false;
    }

    // Connects `client` through the supervised path and waits until the scripts heard it.
    bool ConnectAndWait(const std::shared_ptr<SocketClient>& client) {
        client->TryConnect();
        return Pump([&] { return Called("SocketManager.OnConnect"); });
    }

    std::vector<ScriptCall> calls;
    std::map<std::string, std::function<void(const engine::ValueArray&)>> onCall;

private:
    int sink_ = 0;
    std::mutex logMutex_;
    std::vector<std::pair<engine::LogType, std::string>> logs_;  // guarded by logMutex_
};

}  // namespace network_testing
