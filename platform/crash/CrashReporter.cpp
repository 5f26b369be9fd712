/*
 * Writes crash and exception reports as text files into one folder. Exceptions take the ordinary
 * route, with strings, a lock and an atomic file write; fatal signals take a separate one that
 * uses only fixed buffers which Init has filled beforehand. Init must come first: without it
 * handlers are not installed and exception reports return nothing. An uncaught exception is
 * reported through the ordinary route, and then the process aborts without passing through the
 * signal handler.
 */
#include "platform/crash/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Debug.h"

namespace crash {

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t PATH_CAPACITY = 4096;
constexpr size_t MAX_FRAMES = 64;

// One instance for the whole process. The saved handlers are kept so that ResetForTests can put
// them back; the crash handlers themselves do not call them.
struct ReporterState {
    std::mutex mutex;  // guards: appId, reportsDir, listener, initialized, debugMode
    std::string appId;
    std::string reportsDir;
    std::function<void(const std::string&)> listener;
    bool initialized = false;
    bool debugMode = false;
    bool handlersInstalled = false;  // main thread only
    // Entry i belongs to FATAL_SIGNALS[i]; installing and restoring both rely on that order.
    struct sigaction previous[sizeof(FATAL_SIGNALS) / sizeof(int)];
    std::terminate_handler previousTerminate = nullptr;
};

// Built on first use, so it is ready even when called during another file's static initialization.
ReporterState& State() {
    static ReporterState state;
    return state;
}

// Keeps file names apart when two reports fall in the same millisecond.
std::atomic<unsigned> reportSequence{0};

// What the signal handler needs, prepared beforehand: it may not allocate or format.
char crashPathPrefix[PATH_CAPACITY];  // "<dir>/crash-<pid>-"
char crashHeader[PATH_CAPACITY];      // "app id: <id>\n"
// Atomic because the handler may run on several threads at once and cannot take a lock; each run
// gets its own file number.
std::atomic<unsigned> crashSequence{0};
// A stack overflow leaves no room on the normal stack for the handler's own frame, so it runs
// here. It must hold the handler's path buffer of 4096 bytes and its backtrace array.
alignas(16) char alternateStack[64 * 1024];

// Returns the new end, so calls can be chained. Text that does not fit is cut, with one byte
// always kept for the terminator; `at` must be below `capacity`.
size_t AppendText(char* out, size_t at, size_t capacity, const char* text) {
    while (*text && at + 1 < capacity) out[at++] = *text++;
    out[at] = '\0';
    return at;
}

// Digits come out lowest first and are copied back in reverse: 305 is stored as 5, 0, 3. The
// do-while makes 0 print as "0", and 24 places are enough for a 64-bit value.
size_t AppendNumber(char* out, size_t at, size_t capacity, unsigned long value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 24);
    while (n > 0 && at + 1 < capacity) out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

// write() may take only part of the data, so the rest is offered again. An error or a zero result
// ends it quietly, as a crashing process has nothing better to do.
void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// Async-signal-safe only from here down to its end.
void OnFatalSignal(int sig, siginfo_t* info, void*) {
    // The name is the prepared prefix plus a number, such as "<dir>/crash-<pid>-0.txt".
    char path[PATH_CAPACITY];
    size_t at = AppendText(path, 0, sizeof path, crashPathPrefix);
    at = AppendNumber(path, at, sizeof path, crashSequence.fetch_add(1));
    AppendText(path, at, sizeof path, ".txt");
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // When the file cannot be opened the report is skipped, but the signal is still raised again
    // below.
    if (fd >= 0) {
        char line[128];
        size_t n = AppendText(line, 0, sizeof line, "fatal signal: ");
        n = AppendNumber(line, n, sizeof line, static_cast<unsigned long>(sig));
        n = AppendText(line, n, sizeof line, " (");
        n = AppendText(line, n, sizeof line, SignalName(sig));
        n = AppendText(line, n, sizeof line, ")\nfault address: ");
        AppendNumber(line, n, sizeof line, reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr));
        WriteText(fd, line);
        WriteText(fd, "\n");
        WriteText(fd, crashHeader);
        WriteText(fd, "backtrace:\n");
        void* frames[MAX_FRAMES];
        int count = ::backtrace(frames, static_cast<int>(MAX_FRAMES));
        ::backtrace_symbols_fd(frames, count, fd);
        ::fsync(fd);
        ::close(fd);
        WriteText(STDERR_FILENO, "crash report written to ");
        WriteText(STDERR_FILENO, path);
        WriteText(STDERR_FILENO, "\n");
    }
    // The default action (a core, the exit status of a signal) follows.
    struct sigaction fallback {};
    // The signal is blocked while its handler runs, so raise() leaves it pending and the process
    // ends when the handler returns. Without the reset, it would enter this handler again.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    ::raise(sig);
}

// Runs as the terminate handler. Rethrowing the current exception is how its type is found;
// anything not derived from std::exception keeps the default message.
void OnUncaughtException() {
    std::string message = "an exception of unknown type";
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
    } else {
        message = "std::terminate called without an exception";
    }
    CrashReporter::ReportHandledException("uncaught exception", message, "");
    // One report is enough: the abort below goes straight to its default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGABRT, &fallback, nullptr);
    std::abort();
}

// Milliseconds since the epoch, used both in the report's file name and in its "time:" line.
std::string TimestampMs() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

bool CrashReporter::Init(const std::string& appId, const std::string& reportsDir) {
    std::error_code ec;
    std::filesystem::create_directories(reportsDir, ec);
    // The 64 spare bytes leave room for "/crash-", the process id, the sequence number and ".txt",
    // so a crash path is never cut short. A failure here returns before any earlier setup is
    // changed.
    if (ec || reportsDir.size() + 64 >= PATH_CAPACITY) {
        engine::Debug::LogError("crash reporter: cannot use the reports folder '" + reportsDir +
                                "': " + (ec ? ec.message() : std::string("path too long")));
        return false;
    }
    std::lock_guard lock(State().mutex);
    State().appId = appId;
    State().reportsDir = reportsDir;
    State().initialized = true;
    // Formatted now, so that the signal handler only has to append a number and an extension.
    size_t at = AppendText(crashPathPrefix, 0, PATH_CAPACITY, reportsDir.c_str());
    at = AppendText(crashPathPrefix, at, PATH_CAPACITY, "/crash-");
    at = AppendNumber(crashPathPrefix, at, PATH_CAPACITY, static_cast<unsigned long>(::getpid()));
    AppendText(crashPathPrefix, at, PATH_CAPACITY, "-");
    at = AppendText(crashHeader, 0, PATH_CAPACITY, "app id: ");
    at = AppendText(crashHeader, at, PATH_CAPACITY, appId.c_str());
    AppendText(crashHeader, at, PATH_CAPACITY, "\n");
    return true;
}

bool CrashReporter::IsInitialized() {
    std::lock_guard lock(State().mutex);
    return State().initialized;
}

// Affects only the extra log line after a report has been written, not whether one is written.
void CrashReporter::SetDebugMode(bool on) {
    std::lock_guard lock(State().mutex);
    State().debugMode = on;
}

bool CrashReporter::EnableUncaughtExceptionHandler() {
    if (!IsInitialized()) {
        engine::Debug::LogError("crash reporter: EnableUncaughtExceptionHandler before Init");
        return false;
    }
    auto& state = State();
    // A second installation would save OnFatalSignal itself as the previous handler, and
    // ResetForTests could then no longer restore the original ones.
    if (state.handlersInstalled) return true;
    // backtrace() loads its unwinder on first use, which may allocate: do that now, not in
    // the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);
    // sigaltstack applies to the calling thread; SA_ONSTACK below makes the handler use it.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_SIGINFO selects the three-argument handler form, which supplies the fault address.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) ::sigaction(FATAL_SIGNALS[i], &action, &state.previous[i]);
    state.previousTerminate = std::set_terminate(&OnUncaughtException);
    state.handlersInstalled = true;
    return true;
}

std::optional<std::string> CrashReporter::ReportHandledException(const std::string& title, const std::string& message,
                                                                 const std::string& stack) {
    std::string appId, dir;
    std::function<void(const std::string&)> listener;
    bool debug = false;
    {
        // Copies are taken under the lock and used after it is released. The mutex is not
        // recursive, so a listener that calls back into CrashReporter would deadlock if it were
        // still held.
        std::lock_guard lock(State().mutex);
        if (!State().initialized) return std::nullopt;
        appId = State().appId;
        dir = State().reportsDir;
        listener = State().listener;
        debug = State().debugMode;
    }
    std::string stamp = TimestampMs();
    std::string path = dir + "/exception-" + stamp + "-" + std::to_string(reportSequence.fetch_add(1)) + ".txt";
    std::string text = "title: " + title + "\nmessage: " + message + "\napp id: " + appId + "\ntime: " + stamp +
                       "\nstack:\n" + stack + "\n";
    std::string what;
    if (auto ec = engine::AtomicFileWriter::WriteFile(path, text, &what)) {
        // A warning, not an error: an error line could be reported again and loop.
        engine::Debug::LogWarning("crash reporter: cannot write a report (" + what + ": " + ec.message() + ")");
        return std::nullopt;
    }
    if (debug) engine::Debug::Log("crash reporter: report written to " + path);
    // Called on the reporting thread, and only once the file is in place, so the listener can open
    // the path.
    if (listener) listener(path);
    return path;
}

// Replaces the earlier listener; an empty function turns notification off.
void CrashReporter::SetReportListener(std::function<void(const std::string& path)> listener) {
    std::lock_guard lock(State().mutex);
    State().listener = std::move(listener);
}

std::string CrashReporter::ReportsDir() {
    std::lock_guard lock(State().mutex);
    return State().reportsDir;
}

// Puts the earlier signal and terminate handlers back, then clears the settings. The sequence
// counters keep counting, so later reports in the same process still get new numbers.
void CrashReporter::ResetForTests() {
    auto& state = State();
    if (state.handlersInstalled) {
        for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) ::sigaction(FATAL_SIGNALS[i], &state.previous[i], nullptr);
        std::set_terminate(state.previousTerminate);
        state.handlersInstalled = false;
    }
    std::lock_guard lock(state.mutex);
    state.appId.clear();
    state.reportsDir.clear();
    state.listener = nullptr;
    state.initialized = false;
    state.debugMode = false;
}

}  // namespace crash
