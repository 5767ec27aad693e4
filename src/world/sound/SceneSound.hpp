// SceneSound: a looping scene sound whose audio source registers with the installed sound manager.
#pragma once

#include <cstdint>

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/assets/AudioClip.hpp"

namespace tarvix::world {

// Driven by the engine only: at creation it gives its object's audio source the clip and registers
// it as a Scene sound (handle 0 without a manager); it plays while enabled and unregisters a non-zero
// handle when destroyed. The scene data must provide the audio source. Main thread only.
class SceneSound final : public engine::Behaviour {
    TARVIX_OBJECT(SceneSound)

public:
    SceneSound() = default;

    core::Ref<engine::AudioClip> Clip;      // the clip to loop, from the scene data
    core::Ref<engine::AudioSource> source;  // the audio source of the same object
    uint32_t handle = 0;                    // registration handle; 0 when not registered

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace tarvix::world
