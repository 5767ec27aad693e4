/*
 * Turns enabling, activation and destruction into the script callbacks. Each trigger ends up in
 * UpdateLive, which compares the wanted state with m_live and calls OnEnable or OnDisable only on
 * a change.
 */
#include "platform/engine/Behaviour.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Behaviour, "Engine.Behaviour", Component)

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    UpdateLive();
}

void Behaviour::CopyFieldsTo(Component& copy) const {
    Component::CopyFieldsTo(copy);
    // Writes the flag directly, so copying raises no callback on the copy.
    static_cast<Behaviour&>(copy).m_enabled = m_enabled;
}

void Behaviour::HandleObjectActivated() {
    if (!m_awake) {
        // Set before the call, so an activation from inside Awake does not run it twice.
        m_awake = true;
        detail::GuardedCall(this, "Awake", [this] { Awake(); });
    }
    UpdateLive();
}

void Behaviour::HandleObjectDeactivated() { UpdateLive(); }

void Behaviour::HandleDestroying() {
    // Comes first so that OnDisable precedes OnDestroy; this relies on IsBeingDestroyed being true
    // by now.
    UpdateLive();
    if (m_awake) detail::GuardedCall(this, "OnDestroy", [this] { OnDestroy(); });
}

void Behaviour::UpdateLive() {
    GameObject* object = GetGameObject();
    bool live = m_enabled && m_awake && !IsBeingDestroyed() && object && object->ActiveInHierarchy();
    if (live == m_live) return;
    // Stored before the callback: an OnEnable that disables its own behaviour gets OnDisable at
    // once.
    m_live = live;
    if (live) {
        detail::GuardedCall(this, "OnEnable", [this] { OnEnable(); });
    } else {
        detail::GuardedCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace tarvix::engine
