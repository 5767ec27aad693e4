// Color: four float channels in [0, 1].
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/detail/VectorOps.hpp"

namespace tarvix::core {

struct Color32;

struct Color : detail::VectorOps<Color, 4> {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color(const Color32& bytes);  // each byte divided by 255

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // The standard sRGB transfer of one channel value, each way, as the script value types have it:
    // above 1 (HDR) a plain power of 2.4; nothing below 0 in gamma space.
    static float GammaToLinear(float value);
    static float LinearToGamma(float value);
    // Colour channels converted, alpha kept.
    Color Linear() const { return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a}; }
    Color Gamma() const { return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a}; }

    static constexpr float Color::*kComponents[] = {&Color::r, &Color::g, &Color::b, &Color::a};
};

TARVIX_DECLARE_TYPE(Color);

}  // namespace tarvix::core
