// ParticleSystem: a scene object's particle emitter, as far as its playing state and speed go.
#pragma once

#include "platform/engine/Component.hpp"

namespace tarvix::engine {

// Headless: no particle is simulated or drawn. A new system is stopped; playing and stopping change
// only this system. Main thread only.
class ParticleSystem final : public Component {
    TARVIX_OBJECT(ParticleSystem)

public:
    ParticleSystem() = default;

    bool IsPlaying() const { return m_playing; }
    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    // The factor on the simulation's time step.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

private:
    bool m_playing = false;  // emitting and simulating
    float m_speed = 1;       // simulation time per game time
};

}  // namespace tarvix::engine
