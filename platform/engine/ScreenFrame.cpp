#include "platform/engine/ScreenFrame.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"

namespace engine {

namespace {
struct ScreenFrameState {
    Color clearColor = Color::black();
    ScreenFrame::DrawFunction draw;
    FrameBuffer frame;
    // What the last drawn frame was made of, kept so the plain cleared picture can be painted
    // only when read.
    int width = 0;
    int height = 0;
    Color frameClearColor = Color::black();
    bool painted = true;
    int64_t drawnFrames = 0;
};
ScreenFrameState& S() {
    static ScreenFrameState* state = new ScreenFrameState;  // never freed: outlives every static user
    return *state;
}

void PaintCleared(ScreenFrameState& s) {
    if (s.frame.width() == s.width && s.frame.height() == s.height)
        s.frame.Fill(s.frameClearColor);
    else
        s.frame.Reset(s.width, s.height, s.frameClearColor);
    s.painted = true;
}
}  // namespace

Color ScreenFrame::clearColor() { return S().clearColor; }
void ScreenFrame::set_clearColor(Color color) { S().clearColor = color; }
void ScreenFrame::SetDrawFunction(DrawFunction draw) { S().draw = std::move(draw); }
bool ScreenFrame::HasDrawFunction() { return static_cast<bool>(S().draw); }
int64_t ScreenFrame::drawnFrames() { return S().drawnFrames; }

const FrameBuffer& ScreenFrame::Current() {
    ScreenFrameState& s = S();
    if (!s.painted) PaintCleared(s);
    return s.frame;
}

void ScreenFrame::Draw() {
    ScreenFrameState& s = S();
    s.width = Screen::width();
    s.height = Screen::height();
    s.frameClearColor = s.clearColor;
    s.painted = false;
    ++s.drawnFrames;
    if (!s.draw) return;
    PaintCleared(s);
    // Copied so that a draw function replacing itself does not destroy the running one.
    DrawFunction draw = s.draw;
    try {
        draw(s.frame);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("ScreenFrame: drawing the frame failed: ") + e.what());
        PaintCleared(s);
    } catch (...) {
        Debug::LogError("ScreenFrame: drawing the frame failed");
        PaintCleared(s);
    }
    // A draw function must not resize the picture: the screen's size is the frame's size.
    if (s.frame.width() != s.width || s.frame.height() != s.height) {
        Debug::LogError("ScreenFrame: the draw function resized the frame; drawn frame discarded");
        PaintCleared(s);
    }
}

void ScreenFrame::Reset() { S() = ScreenFrameState{}; }

}  // namespace engine
