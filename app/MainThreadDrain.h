#pragma once
// Something the thread manager empties once per frame on the main thread, after the frame's
// queued callbacks: the common face of every MainThreadBatch<Record>.

namespace GameCore {

class MainThreadDrain {
public:
    virtual ~MainThreadDrain() = default;
    // Main thread only: hands everything posted so far to the owner's handler.
    virtual void Drain() = 0;
};

}  // namespace GameCore
