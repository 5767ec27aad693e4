/*
 * Registers the renderer and manages one material slot that is either shared or its own.
 * GetMaterial replaces a shared material with a named copy, and the ownership flag stops later
 * calls from copying again.
 */
#include "platform/engine/ParticleSystemRenderer.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(ParticleSystemRenderer, "Engine.ParticleSystemRenderer", Renderer)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<ParticleSystemRenderer>();
    detail::MemberDecl<ParticleSystemRenderer>().Property("sharedMaterial",
                                                          &ParticleSystemRenderer::SharedMaterial,
                                                          &ParticleSystemRenderer::SetSharedMaterial);
    return true;
}();
}  // namespace

Material* ParticleSystemRenderer::SharedMaterial() const {
    // The reference can still hold a material that has been destroyed; callers get null for it.
    return EngineObject::IsAlive(m_material.get()) ? m_material.get() : nullptr;
}

void ParticleSystemRenderer::SetSharedMaterial(core::Ref<Material> material) {
    m_material = std::move(material);
    // Clearing the flag makes the next GetMaterial copy the new material instead of handing out
    // the shared one.
    m_ownsMaterial = false;
}

Material* ParticleSystemRenderer::GetMaterial() {
    Material* shared = SharedMaterial();
    if (!shared || m_ownsMaterial) return shared;
    auto instance = core::MakeRef<Material>(*shared);
    instance->SetName(shared->Name() + " (Instance)");
    m_material = std::move(instance);
    m_ownsMaterial = true;
    return m_material.get();
}

void ParticleSystemRenderer::SetMaterial(core::Ref<Material> material) {
    m_material = std::move(material);
    // A null material is not counted as owned.
    m_ownsMaterial = m_material != nullptr;
}

}  // namespace tarvix::engine
