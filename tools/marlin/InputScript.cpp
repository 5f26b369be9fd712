/*
 * Turns "WHAT@FRAME" texts into input events and plays them back through the engine's input. The
 * three parsers share SplitFrame for the frame number and read the rest in their own way. Install
 * then has Queue run at the start of each frame, where it compares every event with the frame
 * count to decide on a press, a release or nothing. A click by path gets its screen position only
 * when its press is queued.
 */
#include "tools/marlin/InputScript.h"

#include <charconv>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "tools/marlin/ObjectPath.h"

namespace marlin_cli {

namespace {

// The whole text must be a number: "12px" and an empty text fail, and so does a leading space or
// plus sign.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits "WHAT@FRAME"; the frame must be a positive whole number.
bool SplitFrame(const std::string& text, std::string_view& what, int64_t& frame, std::string* error) {
    // Splitting at the last '@' lets a path hold one itself: "A@B/Ok@5" gives "A@B/Ok" and frame
    // 5.
    size_t at = text.rfind('@');
    if (at == std::string::npos || !ParseNumber(std::string_view(text).substr(at + 1), frame) || frame < 1) {
        if (error) *error = "'" + text + "': expected ...@FRAME with a frame number from 1";
        return false;
    }
    // The view points into the caller's string, which must outlive it.
    what = std::string_view(text).substr(0, at);
    return true;
}

}  // namespace

std::optional<InputEvent> InputScript::ParseTap(const std::string& text, std::string* error) {
    std::string_view where;
    InputEvent event;
    if (!SplitFrame(text, where, event.frame, error)) return std::nullopt;
    // "10,20@3" gives x 10, y 20 and frame 3. A second comma stays in the y part and makes it
    // fail.
    size_t comma = where.find(',');
    if (comma == std::string_view::npos || !ParseNumber(where.substr(0, comma), event.x) ||
        !ParseNumber(where.substr(comma + 1), event.y)) {
        if (error) *error = "'" + text + "': expected X,Y@FRAME";
        return std::nullopt;
    }
    return event;
}

std::optional<InputEvent> InputScript::ParseClick(const std::string& text, std::string* error) {
    std::string_view path;
    InputEvent event;
    if (!SplitFrame(text, path, event.frame, error)) return std::nullopt;
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        if (error) *error = "'" + text + "': expected PATH@FRAME with a path such as LoginPanel/Window/Form/Submit";
        return std::nullopt;
    }
    event.path = std::string(path);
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
    // The hook runs a copy, so events added after this call are not played. The copy shares
    // failure_, which is how Failure() on the original sees what went wrong during the run.
    auto self = std::make_shared<InputScript>(*this);
    engine::Engine::AddFrameHook(engine::FrameStage::BeginFrame, [self] { self->Queue(engine::Time::frameCount()); });
}

void InputScript::Queue(int64_t currentFrame) {
    for (const auto& e : events_) {
        // An event for frame 5 is pressed in the call for frame 4 and released in the call for
        // frame 5, so the game sees the release on frame 6.
        if (e.frame == currentFrame + 1) {
            if (e.isTap) {
                // AimAtObject has already asked the application to quit, so the rest of this pass
                // is dropped.
                if (!e.path.empty() && !AimAtObject(e)) return;
                if (e.path.empty()) engine::Input::SetMousePosition(engine::Vector3(e.x, e.y, 0));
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

bool InputScript::AimAtObject(const InputEvent& e) {
    const std::string what = "--click '" + e.path + "@" + std::to_string(e.frame) + "': ";
    engine::GameObject* object = ObjectPath::Find(e.path);
    // A missing object also leaves this null, so the object must be tested first for the right
    // message.
    auto rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!object) {
        *failure_ = what + "no object at '" + e.path + "' among the scene's root objects";
    } else if (!rect) {
        *failure_ = what + "'" + e.path + "' has no rectangle (RectTransform) to tap";
    } else {
        // A rectangle at x 100 with width 40 is tapped at x 120.
        const engine::Rect r = rect->screenRect();
        engine::Input::SetMousePosition(engine::Vector3(r.x + r.width / 2, r.y + r.height / 2, 0));
        return true;
    }
    engine::Application::Quit();
    return false;
}

}  // namespace marlin_cli
