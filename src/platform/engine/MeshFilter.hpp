// MeshFilter: the component that hands its object's mesh renderer the mesh to draw.
#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/assets/Mesh.hpp"

namespace tarvix::engine {

// Main thread only.
class MeshFilter final : public Component {
    TARVIX_OBJECT(MeshFilter)

public:
    MeshFilter() = default;

    Mesh* SharedMesh() const { return m_mesh.get(); }
    void SetSharedMesh(core::Ref<Mesh> mesh);
    // The filter's own copy of the shared mesh, made on first use (a new empty mesh without one).
    Mesh* OwnMesh();

protected:
    void CopyFieldsTo(Component& copy) const override;

private:
    core::Ref<Mesh> m_mesh;   // may be null
    bool m_ownsMesh = false;  // m_mesh is this filter's copy
};

}  // namespace tarvix::engine
