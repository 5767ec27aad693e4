// SceneLightingParam: the scene's environment irradiance, shadow light and rain switches as globals.
#pragma once

#include <vector>

#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::world {

// At start it publishes the three irradiance matrices (E(n) = nᵀ·M·n with n = (x, y, z, 1)), their
// rotation, the shadow light and its attributes. Every frame: "FrameTime", then each authored field
// that differs from its applied twin is applied (smoothness, wave, brightness, rain, in this order).
// Disabling switches rain off. Scene-authored only. Main thread only.
class SceneLightingParam final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SceneLightingParam)

public:
    static constexpr float waveDefine = 0.8f;
    static constexpr float bnDefine = 0.74f;
    static constexpr float snDefine = 1;
    // (brightness, wave, 0, 0), shared by every instance.
    static core::Vector4 WeatherIntensity;
    static void ResetForTests();

    SceneLightingParam();

    // The applied values; setting one applies it at once.
    bool showRain() const { return __showRain; }
    void setShowRain(bool on);
    float wave() const { return __wave; }
    void setWave(float value);
    float brightness() const { return __brightness; }
    void setBrightness(float value);
    float SmoothnessRate() const { return __SmoothnessRate; }
    void setSmoothnessRate(float value);
    // Takes effect at the next rain switch.
    void SetWeatherCtrlTex0(core::Ref<engine::Texture> tex) { _WeatherCtrlTex0 = std::move(tex); }

    core::Matrix4x4 envSHR, envSHG, envSHB;
    core::Vector3 envRotation;  // Euler angles, degrees
    core::Vector3 shadowLightParam{1.8f, 1.665f, 1.573f};
    core::Vector3 shadowLightDir;  // Euler angles, degrees
    std::vector<core::Vector4> shadowLightAttr;
    core::Ref<engine::Texture> _WeatherCtrlTex0;
    bool _showRain = false;
    float _wave = waveDefine;
    float _brightness = bnDefine;
    float _SmoothnessRate = snDefine;

protected:
    void Start() override { SetupParams(); }
    void Update() override;
    void OnDisable() override;

private:
    void SetupParams() const;
    void RainSwitch() const;
    static void PublishWeatherIntensity();

    bool __showRain = false;
    float __wave = waveDefine;
    float __brightness = bnDefine;
    float __SmoothnessRate = snDefine;
};

}  // namespace tarvix::world
