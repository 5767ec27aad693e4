// MeshBatches: splits a run of meshes into merge batches under a vertex limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvix::world {

// The most vertices a merged mesh takes, unless one mesh alone has more.
inline constexpr int32_t kMergeVertexLimit = 6500;

// Consecutive runs of indices into `vertexCounts`, in order: a mesh joins the open batch while the
// batch's total stays at most `limit`, else it opens the next one. No batch is empty; a mesh above the
// limit forms a batch of its own.
std::vector<std::vector<size_t>> SplitIntoBatches(const std::vector<int32_t>& vertexCounts,
                                                  int32_t limit = kMergeVertexLimit);

}  // namespace tarvix::world
