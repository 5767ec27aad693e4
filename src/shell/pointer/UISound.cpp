/*
 * Ties a sound to clicks on its object: Awake prepares the audio source and installs the click
 * delegate, OnClick plays the source, and OnDestroy takes back the delegate and the registration.
 */
#include "shell/pointer/UISound.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/pointer/SoundSourceMgr.hpp"
#include "shell/pointer/UIEventTriggerListener.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(UISound, "UISound", engine::Behaviour)

void UISound::Awake() {
    source = core::Ref<engine::AudioSource>(GetGameObject()->GetComponent<engine::AudioSource>());
    if (source) {
        source->SetPlayOnAwake(false);
        source->SetClip(Clip);
        handle = SoundSourceMgr::AddExtSource(SoundType::UI, source.get());
    } else {
        engine::EngineLog::LogError("UISound on " + Name() + " needs an audio source on its object");
    }
    // Done even when no source was found; clicks then play nothing. The assignment replaces a
    // delegate already in OnClick, so the listener serves one owner at a time.
    if (UIEventTriggerListener* listener = UIEventTriggerListener::Get(GetGameObject()))
        listener->OnClick =
            UIEventTriggerListener::VoidDelegate::FromMethod(core::Ref<UISound>(this), &UISound::OnClick);
}

void UISound::OnClick(core::Ref<engine::GameObject>, core::Vector2) {
    // The source may be null since Awake or destroyed before this component.
    if (engine::EngineObject::IsAlive(source.get())) source->Play();
}

void UISound::OnDestroy() {
    // Found, not added: the object may be going away with this component.
    if (auto* listener = GetGameObject()->GetComponent<UIEventTriggerListener>()) listener->OnClick = nullptr;
    if (handle == 0) return;
    SoundSourceMgr::RemoveExtSource(SoundType::UI, handle);
    handle = 0;
}

}  // namespace tarvix::shell
