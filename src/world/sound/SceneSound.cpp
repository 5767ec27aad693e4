/*
 * Ties a sound's registration to the life of its object and its playback to the enabled state.
 * Awake finds the source and registers it, and the later callbacks rely on what it stored.
 */
#include "world/sound/SceneSound.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/pointer/SoundSourceMgr.hpp"

namespace tarvix::world {

using shell::SoundSourceMgr;
using shell::SoundType;

TARVIX_DEFINE_TYPE(SceneSound, "SceneSound", engine::Behaviour)

void SceneSound::Awake() {
    source = core::Ref<engine::AudioSource>(GetGameObject()->GetComponent<engine::AudioSource>());
    // After this return source stays null and handle 0, so the other callbacks do nothing.
    if (!source) {
        engine::EngineLog::LogError("SceneSound on " + Name() + " needs an audio source on its object");
        return;
    }
    source->SetClip(Clip);
    handle = SoundSourceMgr::AddExtSource(SoundType::Scene, source.get());
}

void SceneSound::OnEnable() {
    if (engine::EngineObject::IsAlive(source.get())) source->Play();
}

void SceneSound::OnDisable() {
    if (engine::EngineObject::IsAlive(source.get())) source->Stop();
}

void SceneSound::OnDestroy() {
    if (handle == 0) return;
    SoundSourceMgr::RemoveExtSource(SoundType::Scene, handle);
    handle = 0;
}

}  // namespace tarvix::world
