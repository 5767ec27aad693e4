/*
 * Registers the renderer type during static initialization and finds the mesh filter by component
 * lookup.
 */
#include "platform/engine/MeshRenderer.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/MeshFilter.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(MeshRenderer, "Engine.MeshRenderer", Renderer)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<MeshRenderer>();
    return true;
}();
}  // namespace

// Looked up on each call and not cached, so filters added or removed later are noticed.
MeshFilter* MeshRenderer::Filter() const { return GetComponent<MeshFilter>(); }

}  // namespace tarvix::engine
