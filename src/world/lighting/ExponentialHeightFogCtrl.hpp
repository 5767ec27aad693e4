// ExponentialHeightFogCtrl: publishes two layers of exponential height fog and its in-scattering.
#pragma once

#include "platform/core/Color.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// A publish needs `startRender`, the armed flag and a main camera (without one it publishes nothing).
// Each frame step while enabled publishes, then arms, so the first frame after enabling publishes
// nothing. Render arms at once and publishes, also while disabled. Main thread only.
class ExponentialHeightFogCtrl final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ExponentialHeightFogCtrl)

public:
    ExponentialHeightFogCtrl() = default;

    void StartRender() { startRender = true; }
    void StopRender() { startRender = false; }
    void Render();
    void DoRender();

    bool startRender = true;
    bool fog01 = true;
    float fogDensity = 0.02f;
    float fogHeightFalloff = 0.2f;
    float fogHeight = 0;
    core::Color fogInscatteringColor{0.447f, 0.639f, 1, 1};
    core::Color farColor{0, 0, 1, 1};  // its alpha is rewritten at every publish
    float farColorCtrl = 0.1f;
    bool fog02 = true;
    float fogDensity2 = 0.02f;
    float fogHeightFalloff2 = 0.2f;
    float fogHeight2 = 0;
    core::Color fogInscatteringColor2Top{0.447f, 0.639f, 1, 1};
    core::Color fogInscatteringColor2{0.447f, 0.639f, 1, 1};
    float fogBaseColorCtrl = 1;
    float fogMaxOpacity = 1;
    float startDistance = 0;
    core::Ref<engine::Light> dirLight;
    float directionalInscatteringExponent = 4;
    float directionalInscatteringStartDistance = 0;
    core::Color directionalInscatteringColor{0.25f, 0.25f, 0.125f, 1};
    float directionalInscatteringIntensity = 1;
    bool bEnable = false;
    bool bRealEnable = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// Drives the engine's built-in fog every frame. Scene-authored only. Main thread only.
class FogCtrl final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(FogCtrl)

public:
    FogCtrl() = default;

    float fogDensity = 0;
    bool fog = true;

protected:
    void Update() override;
};

}  // namespace tarvix::world
