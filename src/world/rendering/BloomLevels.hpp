// BloomLevels: the size of the bloom's blur pyramid for a frame.
#pragma once

#include <cstdint>

namespace tarvix::world {

// The pyramid of a source of `height` pixels with spread `radius`.
struct BloomLevels {
    float logh;          // log2(height / 2) + radius - 8 (height / 2 taken as at least 1)
    int32_t iterations;  // levels, 1 to 16, none under one pixel a side
    float sampleScale;   // "_SampleScale": logh + 0.5 - logh truncated
};

// The level count is logh truncated toward zero, clamped to 1..16, and cut where the next halving of
// the prefiltered image (width / 2 by height / 2) would leave less than one pixel.
BloomLevels ComputeBloomLevels(int32_t width, int32_t height, int32_t radius);

}  // namespace tarvix::world
