// MeshRenderer: the renderer that draws its object's mesh filter's mesh.
#pragma once

#include "platform/engine/Renderer.hpp"

namespace tarvix::engine {

class MeshFilter;

// Nothing draws headless; the renderer carries its materials and finds its mesh on its own object.
class MeshRenderer final : public Renderer {
    TARVIX_OBJECT(MeshRenderer)

public:
    MeshRenderer() = default;

    // The mesh filter on the renderer's own object; null without one.
    MeshFilter* Filter() const;
};

}  // namespace tarvix::engine
