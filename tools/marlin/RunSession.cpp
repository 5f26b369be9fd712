/*
 * Runs the engine's frame loop under a set of limits and gathers what the summary reports.
 * Constructing a session attaches a log sink that counts warnings and errors, and Run then steps
 * the engine until a stop condition holds. The counts are fetched separately with AddCounts, so
 * the caller can tear the engine down in between and still have those messages counted. Counters
 * may be touched by other logging threads, hence the atomics and the mutex. Quit signals are only
 * noted by their handler and acted on between frames, while a second thread watches for a frame
 * that never returns.
 */
#include "tools/marlin/RunSession.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/StartUpWaits.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "network/NetworkManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace marlin_cli {

namespace {

using Clock = std::chrono::steady_clock;

// The handler may interrupt the loop at any instruction, and this is a type that it may portably
// write and the loop may read.
volatile std::sig_atomic_t g_signal = 0;

// The first SIGINT/SIGTERM asks for a proper quit; the second ends the process at once.
extern "C" void OnQuitSignal(int signal) {
    if (g_signal != 0) {
        static const char message[] = "marlin run: second signal, ending at once\n";
        // Only calls allowed inside a signal handler are used: write and _exit, not stdio or exit.
        // The length leaves out the closing zero byte.
        ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        ::_exit(128 + signal);
    }
    g_signal = signal;
}

// Installs the handlers for the length of one Run and puts the previous ones back afterwards. The
// stored signal is cleared first, so one left from an earlier run in the same process does not end
// this one.
class QuitSignals {
public:
    QuitSignals() {
        g_signal = 0;
        struct sigaction action {};
        action.sa_handler = &OnQuitSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~QuitSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    static int Received() { return g_signal; }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal"; }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Ends the process when a frame has not returned long after the time-out (a script that never
// yields): the loop itself can then no longer stop the run.
class StuckFrameGuard {
public:
    explicit StuckFrameGuard(double timeout) {
        // No time-out means no thread, and the destructor then finds nothing to join.
        if (timeout <= 0) return;
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                               timeout + RunSession::STUCK_FRAME_GRACE_SECONDS));
        thread_ = std::thread([this, deadline, timeout] {
            std::unique_lock lock(mutex_);
            // The predicate covers early wake-ups. A true result means that the destructor has set
            // done_; false means that the deadline passed with the run still going.
            if (cv_.wait_until(lock, deadline, [this] { return done_; })) return;
            std::fprintf(stderr,
                         "marlin run: timed out after %g s and the current frame has not returned for %g s more "
                         "(a script or callback that never yields); ending at once\n",
                         timeout, RunSession::STUCK_FRAME_GRACE_SECONDS);
            std::fflush(stderr);
            ::_exit(3);
        });
    }
    // The flag is set under the mutex, so the waiting thread cannot miss it between its test and
    // its sleep. The join is required: the thread uses these members, and destroying a joinable
    // std::thread ends the process.
    ~StuckFrameGuard() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;  // guards done_
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

struct RunSession::State {
    // The constructor fills this and the next member by position, so they must stay first and in
    // this order.
    RunLimits limits;
    std::function<bool()> scriptsStarted;
    int sink = 0;
    std::atomic<int64_t> warnings{0};
    std::atomic<int64_t> errors{0};
    std::mutex errorMutex;  // guards firstError
    std::string firstError;
    double nextNotice = FIRST_WAIT_NOTICE_SECONDS;

    void Count(engine::LogType type, const std::string& message) {
        if (type == engine::LogType::Warning) {
            warnings.fetch_add(1);
        } else if (type == engine::LogType::Error || type == engine::LogType::Exception ||
                   type == engine::LogType::Assert) {
            // fetch_add returns the old value, so exactly one message sees zero and is kept as the
            // first error, even when several threads log at once.
            if (errors.fetch_add(1) == 0) {
                std::lock_guard lock(errorMutex);
                firstError = message;
            }
        }
    }

    // Asked anew for each frame, so without a chosen rate a change made by the game takes effect
    // on the next frame.
    double FrameRate() const {
        return limits.fps > 0 ? limits.fps : engine::Application::EffectiveFrameRate();
    }

    void NoticeWaits(double elapsed) {
        if (elapsed < nextNotice) return;
        // Counted from now and not from the missed moment, so a long frame is followed by one
        // notice instead of a burst. With an interval of 10 and a frame ending at 37 s, the next
        // is due at 47 s.
        nextNotice = elapsed + WAIT_NOTICE_INTERVAL_SECONDS;
        const auto waits = GameLogic::StartUpWaits::Current();
        const auto now = Clock::now();
        for (const auto& wait : waits)
            std::fprintf(stderr, "marlin run: start-up is waiting for %s (for %.0f s)\n", wait.what.c_str(),
                         Seconds(now - wait.since));
        if (waits.empty() && scriptsStarted && !scriptsStarted())
            std::fprintf(stderr,
                         "marlin run: the scripts have not started after %.0f s, and start-up names nothing it waits "
                         "for (is bundleMode off in Resources/gameSetting.txt?)\n",
                         elapsed);
        std::fflush(stderr);
    }
};

RunSession::RunSession(RunLimits limits, std::function<bool()> scriptsStarted)
    : state_(new State{limits, std::move(scriptsStarted)}) {
    // The sink holds a bare pointer to the state, so it must be removed before the state goes. The
    // destructor's body does that, and members are destroyed only after it.
    state_->sink = engine::Debug::AddSink(
        [state = state_.get()](engine::LogType type, const std::string& message) { state->Count(type, message); });
}

RunSession::~RunSession() { engine::Debug::RemoveSink(state_->sink); }

RunSummary RunSession::Run() {
    State& s = *state_;
    QuitSignals signals;
    StuckFrameGuard guard(s.limits.timeout);
    const auto begin = Clock::now();
    RunSummary summary;
    summary.reason = StopReason::Quit;
    int64_t frames = 0;
    auto last = begin;
    // The stop conditions are tested before each step, so a frame is never cut short, and when
    // several hold the first one names the reason. An error in the last allowed frame is thus
    // reported as Error under failOnError, not as FrameLimit.
    while (true) {
        const auto frameStart = Clock::now();
        const double elapsed = Seconds(frameStart - begin);
        if (engine::Application::isQuitRequested()) {
            summary.reason = StopReason::Quit;
            break;
        }
        if (QuitSignals::Received() != 0) {
            summary.reason = StopReason::Signal;
            summary.signalNumber = QuitSignals::Received();
            summary.signalName = SignalName(summary.signalNumber);
            break;
        }
        if (s.limits.failOnError && s.errors.load() > 0) {
            summary.reason = StopReason::Error;
            break;
        }
        if (s.limits.timeout > 0 && elapsed >= s.limits.timeout) {
            summary.reason = StopReason::TimedOut;
            break;
        }
        // Counts finished steps: with a limit of 3 the fourth pass stops before stepping.
        if (s.limits.frames > 0 && frames >= s.limits.frames) {
            summary.reason = StopReason::FrameLimit;
            break;
        }
        // The tolerance absorbs rounding in summed steps. Ten steps of 0.1 add up to
        // 0.9999999999999999, which would otherwise miss a limit of 1 and run an extra frame.
        if (s.limits.seconds > 0 && engine::Time::unscaledTime() >= s.limits.seconds - 1e-9) {
            summary.reason = StopReason::TimeLimit;
            break;
        }
        const double frameSeconds = 1.0 / s.FrameRate();
        if (s.limits.fast) {
            engine::Engine::Step(frameSeconds);
        } else {
            // The first frame has no predecessor and would measure almost nothing, so it gets the
            // nominal length. Later frames get the real time between two frame starts, including
            // the sleep.
            engine::Engine::StepRealClock(frames == 0 ? frameSeconds : Seconds(frameStart - last));
        }
        last = frameStart;
        ++frames;
        s.NoticeWaits(Seconds(Clock::now() - begin));
        // Sleeps to a point counted from the frame's start, so the work is part of the period. At
        // 50 frames per second a frame that took 5 ms sleeps for about 15 ms, and one that took 25
        // ms does not sleep.
        if (!s.limits.fast)
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(frameSeconds)));
    }
    if (summary.reason == StopReason::TimedOut) {
        std::fprintf(stderr, "marlin run: timed out after %g s (frame %lld)\n", s.limits.timeout,
                     static_cast<long long>(frames));
        for (const auto& wait : GameLogic::StartUpWaits::Current())
            std::fprintf(stderr, "marlin run: start-up was still waiting for %s\n", wait.what.c_str());
    }
    // Every way out ends like a quit: OnApplicationQuit reaches the behaviours once.
    if (!engine::Application::isQuitRequested()) engine::Application::Quit();
    summary.frames = frames;
    summary.gameSeconds = engine::Time::time();
    summary.wallSeconds = Seconds(Clock::now() - begin);
    AddTraffic(summary);
    return summary;
}

// Read before the tear-down ends the managers; a manager never used leaves its figures at 0.
void RunSession::AddTraffic(RunSummary& summary) {
    if (auto downloads = ResUpdate::ResourceDownloadManager::Existing()) {
        const auto& totals = downloads->totals();
        summary.filesDownloaded = totals.files;
        summary.bytesDownloaded = totals.bytes;
        summary.downloadsFailed = totals.failed;
    }
    if (auto network = GameLogic::NetworkManager::Existing()) {
        summary.messagesSent = network->MessagesSent();
        summary.messagesReceived = network->MessagesReceived();
    }
}

// Overwrites the counts in the summary with the totals so far, so it belongs after the last step
// whose messages should count.
void RunSession::AddCounts(RunSummary& summary) const {
    summary.warnings = state_->warnings.load();
    summary.errors = state_->errors.load();
    std::lock_guard lock(state_->errorMutex);
    summary.firstError = state_->firstError;
}

}  // namespace marlin_cli
