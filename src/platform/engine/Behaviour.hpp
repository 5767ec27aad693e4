// Behaviour: a component that can be enabled and disabled, with the creation and enable callbacks.
#pragma once

#include "platform/engine/Component.hpp"

namespace tarvix::engine {

// Awake runs once, when the component is added to an active object or when its object first
// becomes active (also when the component is disabled). OnEnable and OnDisable bracket every span in
// which it is enabled on an active object. OnDestroy runs only after Awake ran.
class Behaviour : public Component {
    TARVIX_OBJECT(Behaviour)

public:
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_live; }

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void CopyFieldsTo(Component& copy) const override;

    bool IsAwake() const { return m_awake; }

    void HandleObjectActivated() override;
    void HandleObjectDeactivated() override;
    void HandleDestroying() override;

private:
    // Runs OnEnable or OnDisable when the live state changes.
    void UpdateLive();

    bool m_enabled = true;  // own enabled flag
    bool m_awake = false;   // Awake has run
    bool m_live = false;    // OnEnable ran and OnDisable has not yet
};

}  // namespace tarvix::engine
