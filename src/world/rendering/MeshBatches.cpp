/*
 * Groups neighbouring meshes in one greedy pass: counts 3000, 3000, 1000 under 6500 give {0, 1}
 * and {2}.
 */
#include "world/rendering/MeshBatches.hpp"

namespace tarvix::world {

std::vector<std::vector<size_t>> SplitIntoBatches(const std::vector<int32_t>& vertexCounts, int32_t limit) {
    std::vector<std::vector<size_t>> batches;
    std::vector<size_t> open;
    // 64 bits wide, so the sum cannot overflow before the comparison.
    int64_t total = 0;
    for (size_t i = 0; i < vertexCounts.size(); ++i) {
        if (total + vertexCounts[i] <= limit) {
            open.push_back(i);
            total += vertexCounts[i];
            continue;
        }
        if (!open.empty()) batches.push_back(std::move(open));
        // Also gives the moved-from vector a defined content again.
        open = {i};
        total = vertexCounts[i];
    }
    if (!open.empty()) batches.push_back(std::move(open));
    return batches;
}

}  // namespace tarvix::world
