// LayerMask: a set of layers as bits of a 32-bit value.
#pragma once

#include <cstdint>

#include "platform/core/Type.hpp"

namespace tarvix::core {

struct LayerMask {
    int32_t value = 0;  // bit n set: layer n is in the mask

    bool Contains(int32_t layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1) != 0; }

    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

TARVIX_DECLARE_TYPE(LayerMask);

}  // namespace tarvix::core
