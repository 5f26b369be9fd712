/*
 * Holds the input state that game code polls and the queue through which presses and releases are
 * injected. Press and release calls only append to the queue; BeginFrame replays it in order and
 * derives the held, down and up states for the new frame. Pointer position and touch count bypass
 * the queue and change at once.
 */
#include "platform/engine/Input.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/Debug.h"

namespace engine {

namespace {
constexpr int kMouseButtons = 3;

// code is a button index when mouse is true and a KeyCode value otherwise. One queue serves both,
// so the injection order is kept.
struct PendingEvent {
    bool mouse;
    int code;
    bool press;
};

struct InputState {
    Vector3 mousePosition;
    bool mouseHeld[kMouseButtons] = {};
    bool mouseDown[kMouseButtons] = {};
    bool mouseUp[kMouseButtons] = {};
    std::unordered_set<int> keysHeld;
    std::unordered_set<int> keysDown;
    std::unordered_set<int> keysUp;
    int touchCount = 0;
    std::vector<PendingEvent> pending;  // applied at the next frame start
};
InputState& S() {
    static InputState* state = new InputState;  // never freed: outlives every static user
    return *state;
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

// An unknown name becomes KeyCode::None. The queries then answer false, because PressKey drops
// None and it cannot enter the key sets.
KeyCode NamedKey(std::string_view name) {
    KeyCode key = KeyCodeFromName(name);
    if (key == KeyCode::None) Debug::LogWarning("Input Key named: " + std::string(name) + " is unknown");
    return key;
}
}  // namespace

Vector3 Input::mousePosition() { return S().mousePosition; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[b]; }
int Input::touchCount() { return S().touchCount; }
bool Input::GetKey(KeyCode key) { return S().keysHeld.count(static_cast<int>(key)) > 0; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(static_cast<int>(key)) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(static_cast<int>(key)) > 0; }
bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }

bool Input::anyKey() {
    const InputState& s = S();
    // Mouse buttons count as keys here. They are listed one by one, so a change of kMouseButtons
    // must be repeated in this line.
    return !s.keysHeld.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}

void Input::SetMousePosition(Vector3 position) { S().mousePosition = position; }
void Input::SetTouchCount(int count) { S().touchCount = count < 0 ? 0 : count; }

void Input::PressMouseButton(int button) {
    if (!ValidButton(button)) {
        Debug::LogWarning("Input: mouse button " + std::to_string(button) + " does not exist");
        return;
    }
    // Validated before queuing, because BeginFrame uses the code as an array index without
    // checking it again.
    S().pending.push_back({true, button, true});
}

void Input::ReleaseMouseButton(int button) {
    if (!ValidButton(button)) return;
    S().pending.push_back({true, button, false});
}

void Input::PressKey(KeyCode key) {
    if (key != KeyCode::None) S().pending.push_back({false, static_cast<int>(key), true});
}

void Input::ReleaseKey(KeyCode key) {
    if (key != KeyCode::None) S().pending.push_back({false, static_cast<int>(key), false});
}

void Input::BeginFrame() {
    InputState& s = S();
    // Down and up last a single frame, so they are cleared before the new events are applied; held
    // state carries over.
    for (int i = 0; i < kMouseButtons; ++i) s.mouseDown[i] = s.mouseUp[i] = false;
    s.keysDown.clear();
    s.keysUp.clear();
    auto events = std::move(s.pending);
    // A moved-from vector has unspecified contents, so it is cleared explicitly before reuse.
    s.pending.clear();
    for (const auto& e : events) {
        if (e.mouse) {
            bool& held = s.mouseHeld[e.code];
            // Only a change of state raises a flag: pressing a held button again gives no second
            // down. A press and release in one batch set both flags and leave held false.
            if (e.press && !held) s.mouseDown[e.code] = true;
            if (!e.press && held) s.mouseUp[e.code] = true;
            held = e.press;
        } else {
            bool held = s.keysHeld.count(e.code) > 0;
            if (e.press && !held) {
                s.keysDown.insert(e.code);
                s.keysHeld.insert(e.code);
            }
            if (!e.press && held) {
                s.keysUp.insert(e.code);
                s.keysHeld.erase(e.code);
            }
        }
    }
}

// Also discards queued events that no frame has applied yet.
void Input::Reset() { S() = InputState{}; }

}  // namespace engine
