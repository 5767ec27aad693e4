/*
 * Derives the pyramid's depth from height and radius, then shortens it for small sources.
 */
#include "world/rendering/BloomLevels.hpp"

#include <algorithm>
#include <cmath>

namespace tarvix::world {

namespace {
constexpr int32_t kMaxIterations = 16;
}

BloomLevels ComputeBloomLevels(int32_t width, int32_t height, int32_t radius) {
    // For 1920 × 1080 and radius 4: log2(540) + 4 - 8 ≈ 5.08, so 5 levels and a sample scale near
    // 0.58.
    float logh = std::log2(static_cast<float>(std::max(height / 2, 1))) + static_cast<float>(radius) - 8;
    auto truncated = static_cast<int32_t>(logh);
    int32_t iterations = std::clamp(truncated, 1, kMaxIterations);
    int32_t levelWidth = width / 2, levelHeight = height / 2;
    int32_t fitting = 0;
    while (fitting < iterations && levelWidth / 2 >= 1 && levelHeight / 2 >= 1) {
        levelWidth /= 2;
        levelHeight /= 2;
        ++fitting;
    }
    return {logh, std::max(fitting, 1), logh + 0.5f - static_cast<float>(truncated)};
}

}  // namespace tarvix::world
