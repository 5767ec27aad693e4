/*
 * Plays alpha fades one after another from the component's Update. AppendFade and OnComplete fill
 * the sequence, Update feeds the frame time to Advance, and the time one fade leaves over goes to
 * the next. A sequence without fades completes at its first Update.
 */
#include "platform/uikit/TweenSequence.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(TweenSequence, "Engine.Tweening.TweenSequence", engine::ScriptBehaviour)

core::Ref<TweenSequence> TweenSequence::Create(engine::GameObject& host) {
    return host.AddComponent<TweenSequence>();
}

TweenSequence& TweenSequence::AppendFade(Graphic& graphic, float alpha, float seconds) {
    m_fades.push_back(
        {.graphic = core::Ref<Graphic>(&graphic), .to = alpha, .seconds = std::max(seconds, 0.0f)});
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> action) {
    m_onComplete = std::move(action);
    return *this;
}

void TweenSequence::Kill() {
    if (!engine::EngineObject::IsAlive(this)) return;
    m_active = false;
    m_onComplete = nullptr;
    engine::EngineObject::Destroy(this);
}

namespace {
// Frame times do not add up exactly: a fade this close to its end has ended.
constexpr double kEndTolerance = 1e-6;
}  // namespace

double TweenSequence::Advance(Fade& fade, double seconds) {
    Graphic* graphic = fade.graphic.get();
    // A fade whose graphic is gone uses up no time: the whole step passes to the next.
    if (!engine::EngineObject::IsAlive(graphic)) return seconds;
    core::Color color = graphic->Color();
    if (!fade.started) {
        fade.from = color.a;
        fade.started = true;
    }
    m_inCurrent += seconds;
    // A fade of 0 seconds ends here at once, so the division below is never reached with a zero
    // duration.
    const bool ended = m_inCurrent >= fade.seconds - kEndTolerance;
    color.a =
        ended ? fade.to : fade.from + (fade.to - fade.from) * static_cast<float>(m_inCurrent / fade.seconds);
    graphic->SetColor(color);
    // With 0.4 of 0.5 seconds played, a step of 0.2 leaves about 0.1 over. Zero still means ended,
    // so only a negative result says the fade goes on.
    return ended ? std::max(m_inCurrent - fade.seconds, 0.0) : -1.0;
}

void TweenSequence::Update() {
    if (!m_active) return;
    double step = engine::Time::DeltaTime();
    while (m_current < m_fades.size()) {
        const double left = Advance(m_fades[m_current], step);
        if (left < 0) return;
        step = left;
        ++m_current;
        m_inCurrent = 0;
    }
    m_active = false;
    // Moved to a local first, so the action can call Kill or OnComplete without destroying the
    // function that is running.
    std::function<void()> complete = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (complete) complete();
}

}  // namespace tarvix::uikit
