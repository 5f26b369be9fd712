/*
 * Keeps the open waits in one process-wide list behind a mutex; Begin appends an entry and End
 * removes it by id.
 */
#include "app/StartUpWaits.h"

#include <algorithm>
#include <mutex>

namespace GameLogic {

namespace {
struct WaitsState {
    std::mutex mutex;  // guards waits and nextId
    std::vector<StartUpWaits::Wait> waits;
    // Starts at 1, so 0, the default id of a Wait, is not the first one issued.
    int nextId = 1;
};
WaitsState& S() {
    static WaitsState* state = new WaitsState;  // never freed: outlives every static user
    return *state;
}
}  // namespace

int StartUpWaits::Begin(std::string what) {
    std::lock_guard lock(S().mutex);
    const int id = S().nextId++;
    S().waits.push_back(Wait{id, std::move(what), std::chrono::steady_clock::now()});
    return id;
}

void StartUpWaits::End(int id) {
    std::lock_guard lock(S().mutex);
    std::erase_if(S().waits, [id](const Wait& w) { return w.id == id; });
}

std::vector<StartUpWaits::Wait> StartUpWaits::Current() {
    std::lock_guard lock(S().mutex);
    return S().waits;
}

void StartUpWaits::Clear() {
    std::lock_guard lock(S().mutex);
    // nextId is left alone, so a late End for a cleared wait does not hit a newer one.
    S().waits.clear();
}

}  // namespace GameLogic
