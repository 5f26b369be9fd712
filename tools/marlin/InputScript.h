#pragma once
// Scripted input for `marlin run`: taps at screen positions and key presses on given frames,
// so a headless run can drive the game's UI. Each event presses on its frame and releases on
// the next one. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/KeyCode.h"

namespace marlin_cli {

struct InputEvent {
    int64_t frame = 0;
    bool isTap = true;
    float x = 0;
    float y = 0;
    engine::KeyCode key = engine::KeyCode::None;
};

class InputScript {
public:
    // "X,Y@FRAME" (pixels from the bottom-left corner); nullopt with a reason for bad text.
    static std::optional<InputEvent> ParseTap(const std::string& text, std::string* error);
    // "NAME@FRAME" with the engine's key names ("space", "return", "a", "escape").
    static std::optional<InputEvent> ParseKey(const std::string& text, std::string* error);

    void Add(InputEvent event) { events_.push_back(event); }
    bool Empty() const { return events_.empty(); }
    // Installs a frame hook so each event is seen on its frame (pressed) and the next one
    // (released). Call before the first frame.
    void Install();

private:
    // Queues what the frame after currentFrame must see (0: before the first frame).
    void Queue(int64_t currentFrame);

    std::vector<InputEvent> events_;
};

}  // namespace marlin_cli
