/*
 * Simulates playback as a clock over the current clip, without producing sound. Play starts the
 * clock at zero, Update advances it by unscaled time, and reaching the clip's length either wraps
 * or stops it.
 */
#include "platform/engine/AudioSource.hpp"

#include <cmath>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(AudioSource, "Engine.AudioSource", ScriptBehaviour)

namespace {
// Registers the type and declares its properties by name during static initialization.
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<AudioSource>();
    detail::MemberDecl<AudioSource>()
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Property("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake);
    return true;
}();
}  // namespace

void AudioSource::SetClip(core::Ref<AudioClip> clip) {
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::Play() {
    m_time = 0;
    // Without a live clip the source is rewound but stays stopped.
    m_playing = EngineObject::IsAlive(m_clip.get());
}

void AudioSource::OnEnable() {
    // Disabling and enabling again therefore restarts the clip from the beginning.
    if (m_playOnAwake) Play();
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0;
}

void AudioSource::Update() {
    if (!m_playing) return;
    if (!EngineObject::IsAlive(m_clip.get())) return Stop();
    m_time += Time::UnscaledDeltaTime();
    float length = m_clip->Length();
    if (m_time < length) return;
    // A looping clip of length 0 stops instead, since fmod by zero gives NaN.
    if (m_loop && length > 0) {
        // Keeps the overshoot so that loops do not drift: with length 2, time 4.5 becomes 0.5.
        m_time = std::fmod(m_time, length);
    } else {
        Stop();
    }
}

}  // namespace tarvix::engine
