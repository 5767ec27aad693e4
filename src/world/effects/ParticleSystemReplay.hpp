// ParticleSystemReplay: restarts its object's particle system once when asked.
#pragma once

#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// The system is stopped when the component is created and each time it is enabled; a request
// (m_Play, set by scene data or an animation) is consumed in the next frame and starts the system
// unless it is still playing. Main thread only.
class ParticleSystemReplay final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ParticleSystemReplay)

public:
    ParticleSystemReplay() = default;

    core::Ref<engine::ParticleSystem> m_Partical;  // on the same object (name kept for compatibility)
    bool m_Play = false;                           // replay request

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace tarvix::world
