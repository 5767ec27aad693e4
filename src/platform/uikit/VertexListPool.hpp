// VertexListPool: reusable vertex lists for mesh effects, so a warm rebuild allocates nothing.
#pragma once

#include <vector>

#include "platform/uikit/MeshVertex.hpp"

namespace tarvix::uikit {

// Take gives an empty list that keeps the capacity it had when it was returned. Main thread only.
class VertexListPool {
public:
    VertexListPool() = delete;

    static std::vector<MeshVertex> Take();
    static void Return(std::vector<MeshVertex> list);
    // Lists waiting for reuse.
    static int Idle();
};

}  // namespace tarvix::uikit
