// StencilMaterials: the shared, reference-counted copies of materials with stencil values.
#pragma once

#include "platform/engine/assets/Material.hpp"

namespace tarvix::uikit {

// Add gives the copy of `base` with `stencil`, made on first use and shared by every caller asking
// for the same base and values; each Add counts one reference, each Remove takes one back, and the
// copy is dropped with the last. Main thread only.
class StencilMaterials {
public:
    StencilMaterials() = delete;

    static engine::Material* Add(engine::Material* base, const engine::StencilState& stencil);
    // Nothing happens for a material that Add did not give (or null).
    static void Remove(engine::Material* material);
    // Shared copies alive.
    static int Count();
};

}  // namespace tarvix::uikit
