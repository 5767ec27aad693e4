/*
 * Polls an animation every frame and calls the waiting script function once nothing is playing.
 */
#include "ui/components/LuaAnimationCallBack.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(LuaAnimationCallBack, "LuaAnimationCallBack", engine::ScriptBehaviour)

void LuaAnimationCallBack::OnEnable() {
    m_anim = core::Ref<engine::Animation>(GetComponent<engine::Animation>());
}

void LuaAnimationCallBack::Update() {
    if (!m_func) return;
    if (engine::EngineObject::IsAlive(m_anim.get()) && m_anim->IsPlaying()) return;
    // The field is emptied before the call, so a new callback set by the function itself is kept.
    const Function func = std::move(m_func);
    m_func = nullptr;
    func->call();
}

void LuaAnimationCallBack::OnDestroy() {
    m_func = nullptr;
    m_anim = nullptr;
}

}  // namespace tarvix::ui
