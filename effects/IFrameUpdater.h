#pragma once
// What a frame clock tells: the frame to show, and that a sequence that plays once has ended.

namespace Corvane {

class IFrameUpdater {
public:
    virtual ~IFrameUpdater() = default;
    virtual void OnFrame(int frame) = 0;
    virtual void OnComplete() = 0;
};

}  // namespace Corvane
