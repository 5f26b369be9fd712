#pragma once
// The headless screen: size, density and safe area, set by tests and the CLI.
// Default 1280x720 at 160 dpi, safe area the whole screen. Main thread only.

#include "platform/engine/Rect.h"

namespace engine {

class Screen {
public:
    static void Describe(auto& d) {
        d.Class("engine.Screen", "The screen's size in pixels and its density");
        d.StaticReadOnly("width", "width in pixels", &Screen::width);
        d.StaticReadOnly("height", "height in pixels", &Screen::height);
        d.StaticReadOnly("dpi", "dots per inch", &Screen::dpi);
    }
    static int width();
    static int height();
    static float dpi();
    // Changes the size; non-positive sizes are refused with an error log. Resets the safe
    // area to the whole screen.
    static bool SetResolution(int width, int height);
    static void set_dpi(float dpi);
    static Rect safeArea();
    static void set_safeArea(Rect area);

private:
    friend class Engine;
    static void Reset();
};

}  // namespace engine
