// LayerNames: the names of the 32 object layers, as the project settings give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvix::engine {

// Layer 0 is "Default" and layer 4 "Water"; the others are unnamed until named. Main thread only.
class LayerNames {
public:
    LayerNames() = delete;

    // The layer's name; empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int32_t layer);
    // The layer with this name, or -1 when none has it.
    static int32_t NameToLayer(std::string_view name);
    // Names a layer (empty: unnamed); fails with argument out of range outside 0..31.
    static void SetLayerName(int32_t layer, std::string name);
    // Back to the default names.
    static void Reset();
};

}  // namespace tarvix::engine
