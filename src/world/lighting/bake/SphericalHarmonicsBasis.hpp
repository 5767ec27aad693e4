// SphericalHarmonicsBasis: the nine real basis functions of bands 0 to 2 over a unit direction.
#pragma once

#include <array>

#include "platform/core/Vector3.hpp"

namespace tarvix::world {

// One basis function of a direction.
using SH_Base = float (*)(const core::Vector3& direction);

struct SphericalHarmonicsBasis {
    // Y0 to Y8 in coefficient order: 1; y, z, x; xy, yz, 3z² − 1, xz, x² − y², each with its
    // normalisation factor and no sign flips.
    static const std::array<SH_Base, 9> Eval;
};

}  // namespace tarvix::world
