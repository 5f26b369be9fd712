#pragma once
// Work that completes over frames: opening a bundle, reading an asset, a web request.
// Routines can co_await a std::shared_ptr<AsyncOperation>. Main thread only; an operation that
// waits on a worker thread polls its result in Advance.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // Called once when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Registers the operation with the per-frame list; Advance then runs each frame until done.
    static void Track(std::shared_ptr<AsyncOperation> op);
    // Advances every tracked operation once; the frame loop calls it each frame.
    static void AdvanceAll();
    static size_t PendingCount();
    // Forgets every tracked operation without finishing it (engine shutdown, tests).
    static void ClearAll();

protected:
    // One frame's worth of work; call Finish when done.
    virtual void Advance() {}
    void SetProgress(float p) { progress_ = p; }
    void Finish();

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
