#pragma once
// The screen's picture at the end of each frame, for screen capture. The frame loop draws it
// after LateUpdate and before the end-of-frame routines: a FrameBuffer of Screen::width() x
// Screen::height() painted in the clear colour, into which the installed draw function (a
// renderer, when one is installed) then draws. Without a draw function the picture is the clear
// colour alone, and it is only painted when someone reads it. Main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/Color.h"
#include "platform/engine/FrameBuffer.h"

namespace engine {

class ScreenFrame {
public:
    // Draws the frame's content into `frame` (already sized and cleared). Called once per frame
    // on the main thread; an exception it throws is logged and leaves the cleared frame.
    using DrawFunction = std::function<void(FrameBuffer& frame)>;

    // The colour every frame starts from; default opaque black.
    static Color clearColor();
    static void set_clearColor(Color color);

    // Installs the function that draws each frame (empty: none). The seam for a renderer.
    static void SetDrawFunction(DrawFunction draw);
    static bool HasDrawFunction();

    // The picture of the last frame drawn; 0 x 0 before the first frame's end. Reading pixels
    // in an end-of-frame routine gives the frame just drawn, elsewhere the previous one.
    static const FrameBuffer& Current();
    // How many frames have been drawn since the engine was reset.
    static int64_t drawnFrames();

private:
    friend class Engine;
    static void Draw();
    static void Reset();
};

}  // namespace engine
