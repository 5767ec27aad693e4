// SH9Data: a lighting record of nine spherical-harmonics coefficients.
#pragma once

#include <vector>

#include "platform/core/Vector4.hpp"
#include "platform/engine/assets/Asset.hpp"

namespace tarvix::world {

// Entry i is the RGBA coefficient of basis function i (the order of SphericalHarmonicsBasis). Main
// thread only.
class SH9Data final : public engine::Asset {
    TARVIX_OBJECT(SH9Data)

public:
    explicit SH9Data(std::string name = "") : Asset(std::move(name)) {}

    std::vector<core::Vector4> coefficients = std::vector<core::Vector4>(9);
    core::Vector4 test;  // kept with the record; nothing reads it
};

}  // namespace tarvix::world
