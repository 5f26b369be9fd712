/*
 * Moves the process into a fresh folder when a test starts, and at its end reports whatever
 * appeared there before moving back. Two sources feed the report: an inotify watch, which also
 * remembers files already deleted, and a final listing of the folder. The start and end handlers
 * share the folder, the previous directory and the watch descriptor, so they must run in pairs.
 */
#include "tests/support/WorkingFolderGuard.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace marlin::testing {

namespace fs = std::filesystem;

void WorkingFolderGuard::Install() {
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // End events run in reverse order of appending: appended after the printer, the guard's
    // failure is recorded before the printer decides between OK and FAILED.
    auto* printer = listeners.Release(listeners.default_result_printer());
    // Release handed over ownership of the printer, and Append gives it back to the list, which
    // also owns the guard.
    if (printer) listeners.Append(printer);
    listeners.Append(new WorkingFolderGuard);
}

void WorkingFolderGuard::OnTestStart(const ::testing::TestInfo& test) {
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    // A slash would split the name into nested folders: "Sizes/Fits.Small/0" becomes
    // "Sizes_Fits.Small_0".
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = fs::path(MARLIN_BINARY_DIR) / "test-scratch" / (name + "-" + std::to_string(::getpid()) + ".cwd");
    std::error_code ec;
    // Clears what a crashed run with the same process id may have left, which would otherwise be
    // blamed on this test.
    fs::remove_all(folder_, ec);
    fs::create_directories(folder_, ec);
    // Must be read before chdir, since Leave returns here.
    previous_ = fs::current_path(ec);
    if (::chdir(folder_.c_str()) != 0) {
        ADD_FAILURE() << "could not enter the test's working folder " << folder_ << ": " << std::strerror(errno);
        return;
    }
    // Non-blocking, so that NamesCreated can drain the queue without hanging once it is empty.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && ::inotify_add_watch(watch_, folder_.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
}

void WorkingFolderGuard::OnTestEnd(const ::testing::TestInfo&) {
    auto created = NamesCreated();
    // A watch that could not be set still leaves the folder to look at.
    std::error_code ec;
    // Entries at the top level only: a file written to "a/b.txt" is reported as "a".
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto entry = it->path().filename().string();
        if (std::find(created.begin(), created.end(), entry) == created.end()) created.push_back(entry);
    }
    if (!created.empty()) {
        std::string list;
        for (const auto& n : created) list += (list.empty() ? "" : ", ") + n;
        ADD_FAILURE() << "the test wrote into the working directory (" << list
                      << "): write below a ScratchFolder and point the engine's paths there";
    }
    // Comes last because it closes the watch and deletes the folder examined above.
    Leave();
}

std::vector<std::string> WorkingFolderGuard::NamesCreated() {
    std::vector<std::string> names;
    if (watch_ < 0) return names;
    // Room for one event with the longest name; read fails when the next event does not fit.
    alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
    for (;;) {
        const auto n = ::read(watch_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) {
                std::string name(event->name);
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            }
            // The length includes the name's padding, so this lands on the next event header.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

void WorkingFolderGuard::Leave() {
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
    std::error_code ec;
    // Steps out before the folder is removed, or the process would be left in a deleted directory.
    if (!previous_.empty()) fs::current_path(previous_, ec);
    fs::remove_all(folder_, ec);
}

}  // namespace marlin::testing
