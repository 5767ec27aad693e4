// UISound: the click sound of a UI control, played through the object's UIEventTriggerListener.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Vector2.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/assets/AudioClip.hpp"

namespace tarvix::shell {

// Needs an audio source on its own object. When created it takes that source (play-on-awake off,
// given `Clip`), registers it for SoundType UI and takes over the click of the object's
// UIEventTriggerListener; when destroyed it clears that click and unregisters a non-zero handle.
// Engine-driven, not visible to scripts. Main thread only.
class UISound final : public engine::Behaviour {
    TARVIX_OBJECT(UISound)

public:
    UISound() = default;

    // Plays the source; the arguments are not read.
    void OnClick(core::Ref<engine::GameObject> go, core::Vector2 delta);

    core::Ref<engine::AudioClip> Clip;      // the click sound, set by the scene data
    core::Ref<engine::AudioSource> source;  // the audio source of this object
    uint32_t handle = 0;                    // registration handle; 0 when not registered
    std::string soundName;  // the scene data's "Name" (Name() is the object's); nothing reads it

private:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tarvix::shell
