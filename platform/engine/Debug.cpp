/*
 * Fans each log line out to sinks on the writing thread and to listeners on the main thread. Write
 * calls the sinks itself, then delivers the line at once or, off the main thread, leaves it queued
 * for DispatchPending. One mutex guards the registrations and the queue; callbacks run on copies
 * after it is released, so they may log, register or remove callbacks without deadlock.
 */
#include "platform/engine/Debug.h"

#include <atomic>
#include <map>
#include <vector>

namespace engine {

namespace {
struct Pending {
    LogType type;
    std::string message;
    std::string stackTrace;
};

struct LogState {
    std::mutex mutex;  // guards sinks, listeners, pending, nextId
    std::map<int, Debug::Sink> sinks;
    std::map<int, Debug::Listener> listeners;
    std::vector<Pending> pending;
    int nextId = 1;
    // Atomic because IsMainThread reads it without the mutex.
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: worker threads may log at exit
    return *state;
}

void Deliver(const Pending& line) {
    std::vector<Debug::Listener> listeners;
    {
        std::lock_guard lock(State().mutex);
        for (auto& [id, l] : State().listeners) listeners.push_back(l);
    }
    for (auto& l : listeners) l(line.message, line.stackTrace, line.type);
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    Pending line{type, std::string(message), std::string(stackTrace)};
    std::vector<Sink> sinks;
    bool main = IsMainThread();
    {
        std::lock_guard lock(State().mutex);
        for (auto& [id, s] : State().sinks) sinks.push_back(s);
        // With no listener registered the line is not queued, so a listener added later never sees
        // it.
        if (!main && !State().listeners.empty()) State().pending.push_back(line);
    }
    for (auto& s : sinks) s(type, line.message);
    if (main) Deliver(line);
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

int Debug::AddLogMessageListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Debug::RemoveLogMessageListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

void Debug::DispatchPending() {
    std::vector<Pending> lines;
    {
        std::lock_guard lock(State().mutex);
        // Taking the whole queue keeps the lock short; lines queued during delivery wait for the
        // next call.
        lines.swap(State().pending);
    }
    for (auto& line : lines) Deliver(line);
}

void Debug::SetMainThread(std::thread::id id) { State().mainThread.store(id); }

bool Debug::IsMainThread() { return State().mainThread.load() == std::this_thread::get_id(); }

// nextId is left running, so an id from before the reset cannot remove a newer sink or listener.
void Debug::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
    State().listeners.clear();
    State().pending.clear();
}

}  // namespace engine
