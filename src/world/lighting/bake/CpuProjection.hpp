// CpuProjection: projecting a cubemap or a panorama onto the nine basis functions on the processor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/assets/Cubemap.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::world {

// Each projection adds into `output` (the caller passes nine zeroed entries), one RGBA coefficient
// per basis function. A failed check logs its warning, writes nothing and answers false. Random
// directions come from the engine's random generator.
struct CpuProjection {
    // Weighs every texel by its solid angle (the weights sum to 4π); needs a square cubemap.
    static bool CPU_Project_Uniform_9Coeff(const engine::Cubemap* input, std::vector<core::Vector4>& output);
    // `sample_count` random directions per coefficient, scaled by 4π / sample_count.
    static bool CPU_Project_MonteCarlo_9Coeff(const engine::Cubemap* input,
                                              std::vector<core::Vector4>& output, int32_t sample_count);
    // A 360-degree panorama (or black without one), optionally brightened by AddSun, plus each
    // light's colour × intensity × −(forward · direction), not clamped.
    static bool CPU_Project_360Panorama(const engine::Texture2D* tex, std::vector<core::Vector4>& output,
                                        int32_t sample_count, bool sun,
                                        const std::vector<core::Ref<engine::Light>>& lights);

    // The check shared by every projection: nine output entries.
    static bool CheckOutput(const std::vector<core::Vector4>& output);
};

}  // namespace tarvix::world
