// AudioSource: the component that plays audio clips, as state that scripts drive and read.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/AudioClip.hpp"

namespace tarvix::engine {

// Nothing sounds headlessly: the playing time runs with unscaled time, and playing ends at the clip's
// end unless it loops. Main thread only.
class AudioSource final : public ScriptBehaviour {
    TARVIX_OBJECT(AudioSource)

public:
    AudioSource() = default;

    AudioClip* Clip() const { return m_clip.get(); }
    // Stops what plays.
    void SetClip(core::Ref<AudioClip> clip);
    float Volume() const { return m_volume; }
    void SetVolume(float volume) { m_volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // Starts playing each time it is enabled (true at creation).
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }

    // From the start; nothing without a clip.
    void Play();
    void Pause() { m_playing = false; }
    void UnPause() { m_playing = m_clip != nullptr; }
    void Stop();
    bool IsPlaying() const { return m_playing; }
    float Time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds < 0 ? 0 : seconds; }

private:
    void OnEnable() override;
    void Update() override;

    core::Ref<AudioClip> m_clip;  // may be null
    float m_volume = 1;           // 0 to 1
    bool m_loop = false;          // starts again at the end
    bool m_mute = false;
    bool m_playOnAwake = true;
    bool m_playing = false;
    float m_time = 0;  // seconds into the clip
};

}  // namespace tarvix::engine
