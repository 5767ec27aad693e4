// Animation: the legacy animation component, as state that scripts drive and read.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/AnimationClip.hpp"

namespace tarvix::engine {

// Holds named clips, each with a state (time and speed), and plays one at a time: the time of the
// playing clip runs with scaled time times its speed, and playing stops at the clip's end. Nothing
// moves headlessly. Main thread only.
class Animation final : public ScriptBehaviour {
    TARVIX_OBJECT(Animation)

public:
    Animation() = default;

    // The default clip, played by Play() without a name (added under its own name when it is not
    // among the clips yet).
    AnimationClip* Clip() const { return m_clip.get(); }
    void SetClip(core::Ref<AnimationClip> clip) { m_clip = std::move(clip); }
    // Adds or replaces the clip of that name (its state starts at time 0, speed 1).
    void AddClip(core::Ref<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int32_t GetClipCount() const { return static_cast<int32_t>(m_states.size()); }

    // False when there is no such clip (nothing changes then). Playing starts at time 0.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return m_playing >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip (0 when none plays).
    float Time() const;
    void SetTime(float seconds);
    // The name of the playing clip, empty when none.
    const std::string& PlayingName() const;

    // The state of a named clip: seconds into it and the rate its time runs at; reading a missing
    // clip gives 0 and 1, writing one changes nothing.
    float StateTime(std::string_view name) const;
    void SetStateTime(std::string_view name, float seconds);
    float StateSpeed(std::string_view name) const;
    void SetStateSpeed(std::string_view name, float speed);

private:
    struct ClipState {
        std::string name;               // the name the clip was added under
        core::Ref<AnimationClip> clip;  // the clip
        float time = 0;                 // seconds into it
        float speed = 1;                // rate its time runs at
    };

    void Update() override;
    int32_t IndexOf(std::string_view name) const;  // -1 when none
    ClipState* Find(std::string_view name);        // null when none
    const ClipState* Find(std::string_view name) const;
    bool Begin(int32_t index);

    core::Ref<AnimationClip> m_clip;  // the default clip
    std::vector<ClipState> m_states;  // in order added
    int32_t m_playing = -1;           // index of the state that plays, -1 when none
};

}  // namespace tarvix::engine
