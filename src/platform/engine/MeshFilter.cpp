/*
 * Registers the component type during static initialization and switches the filter between a mesh
 * shared with others and a private copy.
 */
#include "platform/engine/MeshFilter.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(MeshFilter, "Engine.MeshFilter", Component)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<MeshFilter>();
    return true;
}();
}  // namespace

void MeshFilter::SetSharedMesh(core::Ref<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_ownsMesh = false;
}

Mesh* MeshFilter::OwnMesh() {
    if (!m_ownsMesh) {
        m_mesh = m_mesh ? core::MakeRef<Mesh>(*m_mesh) : core::MakeRef<Mesh>();
        m_ownsMesh = true;
    }
    return m_mesh.get();
}

void MeshFilter::CopyFieldsTo(Component& copy) const {
    Component::CopyFieldsTo(copy);
    // The ownership flag is not carried over, so a fresh copy clones the mesh on its own first
    // OwnMesh call.
    static_cast<MeshFilter&>(copy).m_mesh = m_mesh;
}

}  // namespace tarvix::engine
