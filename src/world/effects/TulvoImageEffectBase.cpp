/*
 * Builds the effect's material on demand and destroys it on disable, so the next use makes a new
 * one.
 */
#include "world/effects/TulvoImageEffectBase.hpp"

#include "platform/engine/ImageEffects.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(TulvoImageEffectBase, "TulvoImageEffectBase", engine::ScriptBehaviour)

engine::Material* TulvoImageEffectBase::material() {
    // A shader changed later is not picked up while this material exists.
    if (!m_Material) m_Material = core::MakeRef<engine::Material>(shader);
    return m_Material.get();
}

void TulvoImageEffectBase::Start() {
    if (!engine::ImageEffects::Supported() || !shader || !shader->IsSupported()) SetEnabled(false);
}

void TulvoImageEffectBase::OnDisable() {
    if (m_Material) engine::EngineObject::DestroyImmediate(m_Material.get());
    m_Material = nullptr;
}

}  // namespace tarvix::world
