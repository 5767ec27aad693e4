#include "platform/engine/Animation.hpp"

#include <algorithm>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Animation, "Engine.Animation", ScriptBehaviour)

namespace {
[[maybe_unused]] const bool g_registered = (ComponentRegistry::Register<Animation>(), true);
}  // namespace

void Animation::AddClip(core::Ref<AnimationClip> clip, std::string name) {
    RemoveClip(name);
    if (clip) m_clips.emplace_back(std::move(name), std::move(clip));
}

void Animation::RemoveClip(std::string_view name) {
    auto found = std::find_if(m_clips.begin(), m_clips.end(),
                              [name](const auto& entry) { return entry.first == name; });
    if (found == m_clips.end()) return;
    if (m_playing == found->second.get()) Stop();
    m_clips.erase(found);
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& [clipName, clip] : m_clips) {
        if (clipName == name) return clip.get();
    }
    return nullptr;
}

bool Animation::Begin(AnimationClip* clip, std::string name) {
    if (!EngineObject::IsAlive(clip)) return false;
    m_playing = clip;
    m_playingName = std::move(name);
    m_time = 0;
    return true;
}

bool Animation::Play() { return Begin(m_clip.get(), m_clip ? m_clip->Name() : std::string()); }

bool Animation::Play(std::string_view name) { return Begin(GetClip(name), std::string(name)); }

void Animation::Stop() {
    m_playing = nullptr;
    m_playingName.clear();
    m_time = 0;
}

bool Animation::IsPlaying(std::string_view name) const { return m_playing && m_playingName == name; }

void Animation::Update() {
    if (!m_playing) return;
    if (!EngineObject::IsAlive(m_playing)) return Stop();
    m_time += Time::DeltaTime();
    if (m_time >= m_playing->Length()) Stop();
}

}  // namespace tarvix::engine
