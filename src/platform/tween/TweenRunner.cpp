// TweenRunner: one pass over the tweens per frame.
#include "platform/tween/TweenRunner.hpp"

#include <utility>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::tween {

TARVIX_DEFINE_TYPE(TweenRunner, "Tweening.TweenRunner", engine::ScriptBehaviour)

namespace {
core::WeakRef<TweenRunner>& current() {
    static core::WeakRef<TweenRunner> runner;
    return runner;
}
}  // namespace

TweenRunner& TweenRunner::Instance() {
    core::Ref<TweenRunner> existing = current().Lock();
    if (engine::EngineObject::IsAlive(existing.get())) return *existing;
    auto object = core::MakeRef<engine::GameObject>("TweenRunner");
    engine::EngineObject::DontDestroyOnLoad(object.get());
    core::Ref<TweenRunner> made = object->AddComponent<TweenRunner>();
    current() = core::WeakRef<TweenRunner>(made.get());
    return *made;
}

void TweenRunner::Add(core::Ref<Tween> tween) { Instance().m_tweens.push_back(std::move(tween)); }

size_t TweenRunner::Count() {
    core::Ref<TweenRunner> runner = current().Lock();
    if (!engine::EngineObject::IsAlive(runner.get())) return 0;
    size_t live = 0;
    for (const core::Ref<Tween>& tween : runner->m_tweens) live += tween->IsActive() ? 1 : 0;
    return live;
}

void TweenRunner::Update() {
    const int64_t frame = engine::Time::FrameCount();
    const float scaled = engine::Time::DeltaTime();
    const float unscaled = engine::Time::UnscaledDeltaTime();
    // Callbacks may append tweens: those wait for the next frame, so the pass ends at today's count.
    // A callback that destroys this runner takes the list away (OnDestroy), which ends the pass.
    for (size_t i = 0, count = m_tweens.size(); i < count && i < m_tweens.size(); ++i) {
        core::Ref<Tween> tween = m_tweens[i];
        if (tween->CreatedFrame() != frame) tween->Step(scaled, unscaled);
    }
    std::erase_if(m_tweens, [](const core::Ref<Tween>& tween) { return !tween->IsActive(); });
}

void TweenRunner::OnDestroy() {
    std::vector<core::Ref<Tween>> dropped = std::move(m_tweens);
    m_tweens.clear();
    for (const core::Ref<Tween>& tween : dropped) tween->Drop();
}

}  // namespace tarvix::tween
