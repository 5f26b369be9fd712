/*
 * Maps layer numbers to names and back through one shared array whose index is the layer number.
 * Renames through SetLayerName are seen by the next lookup, and duplicate names resolve to the
 * lowest layer.
 */
#include "platform/engine/LayerMask.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match layer 3.
    if (name.empty()) return -1;
    for (size_t i = 0; i < Names().size(); ++i)
        if (Names()[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 8 || layer >= 32) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
