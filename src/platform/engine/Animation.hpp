// Animation: the legacy animation component, as state that scripts drive and read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/AnimationClip.hpp"

namespace tarvix::engine {

// Holds named clips and plays one at a time: the time of the playing clip runs with scaled time and
// playing stops at the clip's end. Nothing moves headlessly. Main thread only.
class Animation final : public ScriptBehaviour {
    TARVIX_OBJECT(Animation)

public:
    Animation() = default;

    // The default clip, played by Play() without a name.
    AnimationClip* Clip() const { return m_clip.get(); }
    void SetClip(core::Ref<AnimationClip> clip) { m_clip = std::move(clip); }
    // Adds or replaces the clip of that name.
    void AddClip(core::Ref<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int32_t GetClipCount() const { return static_cast<int32_t>(m_clips.size()); }

    // False when there is no such clip (nothing changes then).
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return m_playing != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip (0 when none plays).
    float Time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    // The name of the playing clip, empty when none.
    const std::string& PlayingName() const { return m_playingName; }

private:
    void Update() override;
    bool Begin(AnimationClip* clip, std::string name);

    core::Ref<AnimationClip> m_clip;                                        // the default clip
    std::vector<std::pair<std::string, core::Ref<AnimationClip>>> m_clips;  // by name, in order added
    AnimationClip* m_playing = nullptr;                                     // the clip that plays
    std::string m_playingName;                                              // its name
    float m_time = 0;                                                       // seconds into it
};

}  // namespace tarvix::engine
