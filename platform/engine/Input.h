#pragma once
// Pointer, touch and key state, injected by tests and the CLI. Injected presses and releases
// take effect at the start of the next frame: GetMouseButtonDown/Up and GetKeyDown/Up are true
// for exactly that frame, and held state stays until released. A press and a release injected
// before the same frame make both Down and Up true in it. Main thread only.

#include <string_view>

#include "platform/engine/KeyCode.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Input {
public:
    static void Describe(auto& d) {
        using I = Input;
        d.Class("engine.Input", "Pointer, touch and key state of the current frame");
        d.StaticReadOnly("mousePosition", "the pointer in pixels, origin bottom-left", &I::mousePosition);
        d.StaticReadOnly("touchCount", "fingers on the screen", &I::touchCount);
        d.StaticFunction("GetMouseButton", "the button is held", &I::GetMouseButton);
        d.StaticFunction("GetMouseButtonDown", "the button went down this frame", &I::GetMouseButtonDown);
        d.StaticFunction("GetMouseButtonUp", "the button went up this frame", &I::GetMouseButtonUp);
        d.StaticFunction("GetKey", "the key of that name is held", [](std::string_view name) { return I::GetKey(name); });
        d.StaticFunction("GetKeyDown", "the key of that name went down this frame",
                         [](std::string_view name) { return I::GetKeyDown(name); });
        d.StaticFunction("GetKeyUp", "the key of that name went up this frame", [](std::string_view name) { return I::GetKeyUp(name); });
    }
    static Vector3 mousePosition();  // pixels, origin bottom-left
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By engine key name; false (with a warning) for an unknown name.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();

    // Injection (immediate for position and touch count; next frame for presses).
    static void SetMousePosition(Vector3 position);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetTouchCount(int count);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

private:
    friend class Engine;
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
