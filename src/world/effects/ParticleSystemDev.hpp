// ParticleSystemDev: one speed factor for every particle system and legacy animation of an effect.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Animation.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// The systems and animation states below the object (inactive ones included) are collected once,
// with their authored speeds; a speed change sets each to the factor times its authored speed.
// Animations without a default clip are left alone. Main thread only.
class ParticleSystemDev final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ParticleSystemDev)

public:
    // One collected animation state: the component and the state named after its default clip.
    struct AnimationStateKey {
        core::Ref<engine::Animation> animation;
        std::string state;
    };
    struct AnimationStateSpeed {
        AnimationStateKey key;
        float speed;  // authored
    };

    ParticleSystemDev() = default;

    // Collects the systems and states, once.
    void Init();
    float Speed() const { return _speed; }
    // A value different from the current one is stored and applied.
    void SetSpeed(float speed);
    void ChangeSpeed();

    float _speed = 1;                                                // the speed factor
    std::vector<core::Ref<engine::ParticleSystem>> particleSystems;  // below the object
    std::vector<float> particleSystemSpeed;                          // authored, per system
    std::vector<AnimationStateSpeed> animationStateDict;             // one per animation with a clip
    bool bIsInit = false;

private:
    void Awake() override { Init(); }
    void OnDestroy() override;
};

}  // namespace tarvix::world
