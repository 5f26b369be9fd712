/*
 * Holds the screen's values in one shared state that the getters read and Reset puts back to the
 * defaults.
 */
#include "platform/engine/Screen.h"

#include <string>

#include "platform/engine/Debug.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 160;
    Rect safeArea{0, 0, 1280, 720};
};
ScreenState& S() {
    static ScreenState* state = new ScreenState;  // never freed: outlives every static user
    return *state;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() { return S().safeArea; }
// Stored as given. SetResolution overwrites it, so a custom safe area has to be set after the
// size.
void Screen::set_safeArea(Rect area) { S().safeArea = area; }
void Screen::set_dpi(float dpi) { S().dpi = dpi; }

bool Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen: refused resolution " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // Reached only with both sizes positive; a refused call leaves size and safe area untouched.
    // The dpi is kept either way.
    S().width = width;
    S().height = height;
    S().safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    return true;
}

void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
