#include "platform/engine/Random.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

namespace tarvix::engine {
namespace {

// Spreads one seed over the four words, each from the previous; the result is never all zero.
std::array<uint32_t, 4> Spread(uint32_t seed) {
    std::array<uint32_t, 4> s{seed, 0, 0, 0};
    for (uint32_t i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
    return s;
}

std::array<uint32_t, 4>& State() {
    static std::array<uint32_t, 4> state = [] {
        auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return Spread(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
    }();
    return state;
}

uint32_t Next() {
    std::array<uint32_t, 4>& s = State();
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

}  // namespace

void Random::InitState(int32_t seed) { State() = Spread(static_cast<uint32_t>(seed)); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

float Random::Value() {
    // 24 bits give every float step of [0, 1] with 1 reachable.
    return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF);
}

core::Vector3 Random::OnUnitSphere() {
    // Uniform height and uniform longitude give a uniform area (Archimedes' hat-box theorem).
    float z = Range(-1.0f, 1.0f);
    float longitude = Range(0.0f, 2 * std::numbers::pi_v<float>);
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return {ring * std::cos(longitude), ring * std::sin(longitude), z};
}

}  // namespace tarvix::engine
