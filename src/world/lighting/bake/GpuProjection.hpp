// GpuProjection: the nine-coefficient projections on compute and fragment shaders.
#pragma once

#include <vector>

#include "platform/core/Vector4.hpp"
#include "platform/engine/assets/Cubemap.hpp"

namespace tarvix::world {

// The kernels and shaders are assets ("Shaders/Reduce_Uniform", "Shaders/Reduce_MC_1024" and
// "SH/MonteCarloProject"); each projection binds and dispatches them, then reads the nine
// coefficients of its buffer into `output`. A missing compute shader logs a warning and answers false.
struct GpuProjection {
    // g = ceil(width / 8): kernel "sh_<c>" over g × g × 1 groups for each coefficient, then kernel
    // "Reduce" ping-ponging the two work buffers until one group is left. Checks the output's length
    // first (nine entries), since it writes nine.
    static bool GPU_Project_Uniform_9Coeff(engine::Cubemap* input, std::vector<core::Vector4>& output);
    // Nine passes of the projection shader into a 96 × 96 target, reduced by "Reduce_MC_1024" over
    // 3 × 3 × 1 groups.
    static bool GPU_Project_MonteCarlo_9Coeff(engine::Cubemap* input, std::vector<core::Vector4>& output);
};

}  // namespace tarvix::world
