// TweenSequence: one delayed alpha tween per fade; the last one's completion ends the sequence.
#include "shell/boot/TweenSequence.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(TweenSequence, "TweenSequence", engine::ScriptBehaviour)

core::Ref<TweenSequence> TweenSequence::Create(engine::GameObject& host) {
    return host.AddComponent<TweenSequence>();
}

// Adds a tween whose delay is the total length of the fades before it: fades of 1 and 0.5 seconds
// get delays 0 and 1, and m_length becomes 1.5. Once the sequence has completed or been killed,
// the call is ignored.
TweenSequence& TweenSequence::AppendFade(uikit::Graphic& graphic, float alpha, float seconds) {
    if (!m_active) return *this;
    // The tween's functions must not keep the graphic alive, so each use locks it again and checks
    // that it still exists.
    core::WeakRef<uikit::Graphic> target(&graphic);
    auto alive = [target] {
        core::Ref<uikit::Graphic> held = target.Lock();
        return engine::EngineObject::IsAlive(held.get()) ? held : nullptr;
    };
    core::Ref<tween::Tween> fade = tween::Tween::To(
        [alive]() -> float {
            core::Ref<uikit::Graphic> held = alive();
            return held ? held->Color().a : 0.0f;
        },
        [alive](float value) {
            if (core::Ref<uikit::Graphic> held = alive()) {
                core::Color color = held->Color();
                color.a = value;
                held->SetColor(color);
            }
        },
        alpha, seconds);
    fade->SetDelay(m_length);
    // A negative duration counts as 0; otherwise it would pull the following fades forward.
    m_length += std::max(seconds, 0.0f);
    // Only the newest fade may end the sequence, so the handler is taken off its predecessor.
    if (!m_fades.empty()) m_fades.back()->OnComplete(nullptr);
    // The sequence owns its tweens; a strong reference back from their handlers would form a
    // cycle.
    core::WeakRef<TweenSequence> self(this);
    fade->OnComplete([self] {
        if (core::Ref<TweenSequence> sequence = self.Lock()) sequence->Finish();
    });
    m_fades.push_back(std::move(fade));
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> action) {
    m_onComplete = std::move(action);
    return *this;
}

// State and action are cleared before the call, so the action can call Kill or reach Finish again
// without a second run. The component stays on its host afterwards.
void TweenSequence::Finish() {
    if (!m_active) return;
    m_active = false;
    std::function<void()> complete = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (complete) complete();
}

void TweenSequence::KillFades() {
    // The member list is emptied first, so anything that killing a tween sets off no longer finds
    // these fades.
    std::vector<core::Ref<tween::Tween>> fades = std::move(m_fades);
    m_fades.clear();
    for (const core::Ref<tween::Tween>& fade : fades) fade->Kill();
}

void TweenSequence::Kill() {
    if (!engine::EngineObject::IsAlive(this)) return;
    m_active = false;
    m_onComplete = nullptr;
    KillFades();
    engine::EngineObject::Destroy(this);
}

// Also follows Kill, where the fades are already gone and this changes nothing.
void TweenSequence::OnDestroy() {
    m_active = false;
    m_onComplete = nullptr;
    KillFades();
}

}  // namespace tarvix::shell
