// UIParticleScale: shrinks particle effects on screens narrower than 16:9.
#pragma once

#include <vector>

#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::ui {

struct ScaleData {
    core::Ref<engine::Transform> transform;  // a particle system's transform
    core::Vector3 beginScale;                // its local scale when recorded
};

// Records every particle system below it (inactive ones and its own object included) when created; at
// start, on a screen whose aspect (width / height) is below 1.7786666, scales each by aspect / 1.7786666,
// and otherwise gives each its recorded scale back. Main thread only.
class UIParticleScale final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(UIParticleScale)

public:
    static constexpr float kWideAspect = 1.7786666f;

    UIParticleScale() = default;

    std::vector<ScaleData> scaleDatas;  // one per particle system

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace tarvix::ui
