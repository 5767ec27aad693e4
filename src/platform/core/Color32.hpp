// Color32: four byte channels.
#pragma once

#include <cstdint>

#include "platform/core/Color.hpp"

namespace tarvix::core {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1] and rounded to the nearest of 0..255.
    explicit Color32(const Color& color);

    friend bool operator==(const Color32&, const Color32&) = default;
};

TARVIX_DECLARE_TYPE(Color32);

}  // namespace tarvix::core
