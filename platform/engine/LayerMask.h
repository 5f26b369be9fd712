#pragma once
// Names of the 32 object layers. The first ones carry the engine's standard names; content
// may name the others. Main thread only.

#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a user layer (8..31); false for the built-in ones or out of range.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
