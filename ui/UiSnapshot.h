#pragma once
// A picture of the UI model: every active graphic of the scene's canvases drawn into a PNG of
// the screen's size, in draw order (canvas sorting order, then hierarchy order), clipped by
// masks. Images are filled rectangles in their colour, or their sprite's texture when it has
// one; texts are laid out with a real font (Pango). It leaves out materials and shaders,
// sliced and tiled images, radial fills, rotation and scale of UI rectangles, rich text and
// effects: it shows what the model holds, not what an engine would render. Main thread only.

#include <string>

#include "platform/engine/DescribeTags.h"

class UiSnapshot {
public:
    // Writes the picture to `path` (atomically); false with a reason in *error.
    static bool Capture(const std::string& path, std::string* error = nullptr);
    // The PNG bytes of the picture; empty when nothing could be drawn.
    static std::string RenderPng();

    static void Describe(auto& d) {
        d.Class("UiSnapshot", "A PNG picture of the UI model");
        d.StaticFunction("Capture", "writes the picture to a path; false when it cannot be written",
                         [](const std::string& path) { return UiSnapshot::Capture(path); });
    }
};
