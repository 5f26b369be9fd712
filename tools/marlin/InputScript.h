#pragma once
// Scripted input for `marlin run`: taps at screen positions or on objects named by path, and
// key presses, on given frames, so a headless run can drive the game's UI. Each event presses
// on its frame and releases on the next one. Main thread only.

#include <cstdint>
#include <memory>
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
    std::string path;  // a tap on the centre of this object's rectangle, found on its frame
};

class InputScript {
public:
    // "X,Y@FRAME" (pixels from the bottom-left corner); nullopt with a reason for bad text.
    static std::optional<InputEvent> ParseTap(const std::string& text, std::string* error);
    // "PATH@FRAME": a tap on the centre of the object at PATH (ObjectPath) on that frame.
    static std::optional<InputEvent> ParseClick(const std::string& text, std::string* error);
    // "NAME@FRAME" with the engine's key names ("space", "return", "a", "escape").
    static std::optional<InputEvent> ParseKey(const std::string& text, std::string* error);

    void Add(InputEvent event) { events_.push_back(event); }
    bool Empty() const { return events_.empty(); }
    // Installs a frame hook so each event is seen on its frame (pressed) and the next one
    // (released). Call before the first frame.
    void Install();
    // Why a click by path could not be made (empty while none failed); the run is asked to
    // quit at the first such failure, as the content no longer matches the run's script.
    const std::string& Failure() const { return *failure_; }

private:
    // Queues what the frame after currentFrame must see (0: before the first frame).
    void Queue(int64_t currentFrame);
    // Moves the pointer to the centre of the event's object; false (and the failure kept)
    // when there is no such object or it has no rectangle.
    bool AimAtObject(const InputEvent& event);

    std::vector<InputEvent> events_;
    // Shared with the copy the frame hook runs.
    std::shared_ptr<std::string> failure_ = std::make_shared<std::string>();
};

}  // namespace marlin_cli
