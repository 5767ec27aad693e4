// SkyMaterialBlend: writes the blend of two sections' sky materials into the sky's own material.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

// Where the ring stands between two sections.
struct SkyBlendPosition {
    const engine::Material* from;  // section index1
    const engine::Material* to;    // section index2
    float t1;                      // 0 at `from`, 1 at `to`
    float cloudAlpha;              // the cloud cross-fade
};

// The sky properties in the order they are written, with their ids looked up once.
class SkyMaterialBlend {
public:
    SkyMaterialBlend();

    // Writes every sky property and keyword into `target`: lerps at t1, the nearest section's
    // textures and keywords, faded cloud colours and the one-of-three sun mark.
    void Write(engine::Material& target, const SkyBlendPosition& at) const;

private:
    std::vector<int32_t> m_ids;             // by property of the table, in order
    std::vector<int32_t> m_scaleOffsetIds;  // a texture's "_ST" vector, else 0
};

}  // namespace tarvix::world
