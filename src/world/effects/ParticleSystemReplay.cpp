/*
 * Keeps a particle system silent until the polled flag asks for one start.
 */
#include "world/effects/ParticleSystemReplay.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ParticleSystemReplay, "ParticleSystemReplay", engine::ScriptBehaviour)

void ParticleSystemReplay::Awake() {
    m_Partical = core::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>());
    if (m_Partical) m_Partical->Stop();
}

void ParticleSystemReplay::OnEnable() {
    if (engine::EngineObject::IsAlive(m_Partical.get())) m_Partical->Stop();
}

void ParticleSystemReplay::Update() {
    if (!m_Play) return;
    // Cleared before the checks, so a request made while the system is still playing is dropped,
    // not queued.
    m_Play = false;
    if (engine::EngineObject::IsAlive(m_Partical.get()) && !m_Partical->IsPlaying()) m_Partical->Play();
}

}  // namespace tarvix::world
