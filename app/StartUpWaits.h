#pragma once
// What start-up is waiting for right now (the platform SDK's answer, a download, a button on
// the update screen), so a headless host can tell its user instead of hanging silently. The
// piece that waits announces the wait and ends it; the host reads the open waits. Any thread.

#include <chrono>
#include <string>
#include <vector>

namespace GameLogic {

class StartUpWaits {
public:
    struct Wait {
        int id = 0;
        std::string what;  // a phrase: "the platform SDK's initialisation answer (gameStart = 2)"
        std::chrono::steady_clock::time_point since;
    };

    // Announces a wait; returns its id for End.
    static int Begin(std::string what);
    // Ends a wait; unknown ids (already ended, 0) are ignored.
    static void End(int id);
    // The open waits, oldest first.
    static std::vector<Wait> Current();
    static void Clear();
};

// Announces a wait for the lifetime of the object (a waiting routine's frame).
class ScopedStartUpWait {
public:
    explicit ScopedStartUpWait(std::string what) : id_(StartUpWaits::Begin(std::move(what))) {}
    ~ScopedStartUpWait() { StartUpWaits::End(id_); }
    ScopedStartUpWait(const ScopedStartUpWait&) = delete;
    ScopedStartUpWait& operator=(const ScopedStartUpWait&) = delete;

private:
    int id_;
};

}  // namespace GameLogic
