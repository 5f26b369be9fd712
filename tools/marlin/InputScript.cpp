/*
 * Turns the text of scripted taps and key presses into events and plays them into the engine's
 * input frame by frame. Both parsers cut their text at the '@' with the same helper and fill an
 * InputEvent. Nothing reaches the engine until Install, which queues the presses for frame 1 and
 * leaves the rest to a hook that runs at the start of each frame.
 */
#include "tools/marlin/InputScript.h"

#include <charconv>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace marlin_cli {

namespace {

// from_chars skips no leading space, and the pointer test refuses trailing text: "12" passes,
// "12px" and "" fail. On failure out may already hold the part that was read.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits "WHAT@FRAME"; the frame must be a positive whole number.
bool SplitFrame(const std::string& text, std::string_view& what, int64_t& frame, std::string* error) {
    size_t at = text.rfind('@');
    if (at == std::string::npos || !ParseNumber(std::string_view(text).substr(at + 1), frame) || frame < 1) {
        if (error) *error = "'" + text + "': expected ...@FRAME with a frame number from 1";
        return false;
    }
    // The view points into text, so it is valid only while the caller's string lives.
    what = std::string_view(text).substr(0, at);
    return true;
}

}  // namespace

std::optional<InputEvent> InputScript::ParseTap(const std::string& text, std::string* error) {
    std::string_view where;
    InputEvent event;
    if (!SplitFrame(text, where, event.frame, error)) return std::nullopt;
    // The first comma splits, so "10,20.5@3" gives x 10, y 20.5 and frame 3, while "1,2,3@4" fails
    // because "2,3" is not a number.
    size_t comma = where.find(',');
    if (comma == std::string_view::npos || !ParseNumber(where.substr(0, comma), event.x) ||
        !ParseNumber(where.substr(comma + 1), event.y)) {
        if (error) *error = "'" + text + "': expected X,Y@FRAME";
        return std::nullopt;
    }
    return event;
}

std::optional<InputEvent> InputScript::ParseKey(const std::string& text, std::string* error) {
    std::string_view name;
    InputEvent event;
    if (!SplitFrame(text, name, event.frame, error)) return std::nullopt;
    event.isTap = false;
    event.key = engine::KeyCodeFromName(name);
    if (event.key == engine::KeyCode::None) {
        if (error) *error = "'" + text + "': unknown key name";
        return std::nullopt;
    }
    return event;
}

void InputScript::Install() {
    if (events_.empty()) return;
    // Injected input takes effect at the start of the next frame, so each event is queued one
    // frame ahead: presses for frame 1 now, the rest from the hook of the frame before.
    Queue(0);
    // The hook owns a copy of the script, so it may outlive this object, but events added after
    // Install are not played.
    auto self = std::make_shared<InputScript>(*this);
    engine::Engine::AddFrameHook(engine::FrameStage::BeginFrame, [self] { self->Queue(engine::Time::frameCount()); });
}

void InputScript::Queue(int64_t currentFrame) {
    for (const auto& e : events_) {
        // An event for frame 5 is pressed by the hook of frame 4 and released by the hook of frame
        // 5, so the game sees the release in frame 6.
        if (e.frame == currentFrame + 1) {
            if (e.isTap) {
                engine::Input::SetMousePosition(engine::Vector3(e.x, e.y, 0));
                engine::Input::PressMouseButton(0);
            } else {
                engine::Input::PressKey(e.key);
            }
        } else if (e.frame == currentFrame) {
            if (e.isTap)
                engine::Input::ReleaseMouseButton(0);
            else
                engine::Input::ReleaseKey(e.key);
        }
    }
}

}  // namespace marlin_cli
