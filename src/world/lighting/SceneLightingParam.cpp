/*
 * Publishes scene lighting and rain settings as global shader values. SetupParams sends the
 * ambient matrices and the shadow light in one go, while Update watches four editable settings and
 * calls the matching setter when one differs from its last applied copy. Brightness and wave share
 * one static vector across all instances, so the latest setter call wins. RainSwitch and RainOff
 * are the two ends of the rain state.
 */
#include "world/lighting/SceneLightingParam.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/Quaternion.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SceneLightingParam, "SceneLightingParam", engine::ScriptBehaviour)

namespace {
// x holds the brightness and y the wave strength, the same places setBrightness and setWave write
// to.
constexpr core::Vector4 kStartIntensity{SceneLightingParam::bnDefine, SceneLightingParam::waveDefine, 0, 0};

// Filled by the linear index (column after column); the matrices are symmetric.
core::Matrix4x4 Irradiance(const std::array<float, 16>& values) {
    return core::Matrix4x4::FromLinear(values);
}

// The yaw that turns the forward axis onto (0.995565, 0, 0.0940723).
core::Vector3 DefaultShadowLightDir() {
    // A yaw turns the forward axis onto (sin, 0, cos), so atan2 takes x first and z second. The
    // result is about 84.6 degrees.
    return {0, static_cast<float>(std::atan2(0.995565, 0.0940723) * 180 / std::numbers::pi), 0};
}

void SetSmoothness(float value) { engine::ShaderGlobals::SetFloat("SmoothnessRate", value); }

// Smoothness goes back to 1 in the shaders only; __SmoothnessRate keeps the chosen value for
// RainSwitch to send again.
void RainOff() {
    engine::ShaderGlobals::DisableKeyword("RAIN_ENABLE");
    engine::ShaderGlobals::SetTexture("_WeatherCtrlTex0", nullptr);
    SetSmoothness(1);
}
}  // namespace

core::Vector4 SceneLightingParam::WeatherIntensity = kStartIntensity;

void SceneLightingParam::ResetForTests() { WeatherIntensity = kStartIntensity; }

SceneLightingParam::SceneLightingParam()
    : envSHR(Irradiance({0.15342f, 0.113952f, 0.268239f, 0.078191f, 0.113952f, -0.15342f, 0.0361716f,
                         0.142133f, 0.268239f, 0.0361716f, 0.124804f, -0.075747f, 0.078191f, 0.142133f,
                         -0.075747f, 0.639728f})),
      envSHG(Irradiance({0.130166f, 0.126413f, 0.230749f, 0.12969f, 0.126413f, -0.130166f, 0.049633f,
                         0.175574f, 0.230749f, 0.049633f, 0.0774299f, -0.00149216f, 0.12969f, 0.175574f,
                         -0.00149216f, 0.642535f})),
      envSHB(Irradiance({0.106006f, 0.146624f, 0.207921f, 0.188139f, 0.146624f, -0.106006f, 0.0741966f,
                         0.27712f, 0.207921f, 0.0741966f, 0.0410959f, 0.0841471f, 0.188139f, 0.27712f,
                         0.0841471f, 0.807898f})),
      shadowLightDir(DefaultShadowLightDir()),
      shadowLightAttr{
          {0, 0, 0, 0}, {2.47059f, 2.8f, 3.5f, 3}, {0, 0, 0, 0}, {0.644067f, -0.737462f, -0.20329f, 0.001f}} {
}

// Update does not call this, so later changes to these fields reach the shaders only through
// another call.
void SceneLightingParam::SetupParams() const {
    using engine::ShaderGlobals;
    ShaderGlobals::SetMatrix("envSHR", envSHR);
    ShaderGlobals::SetMatrix("envSHG", envSHG);
    ShaderGlobals::SetMatrix("envSHB", envSHB);
    ShaderGlobals::SetMatrix("envRot", core::Matrix4x4::Rotate(core::Quaternion::Euler(envRotation)));
    ShaderGlobals::SetVector("shadow_light_new",
                             {shadowLightParam.x, shadowLightParam.y, shadowLightParam.z, 0});
    // The stored value is Euler angles in degrees; shaders get a unit direction instead.
    core::Vector3 dir = (core::Quaternion::Euler(shadowLightDir) * core::Vector3::Forward()).Normalized();
    ShaderGlobals::SetVector("shadow_light_newdir", {dir.x, dir.y, dir.z, 1});
    ShaderGlobals::SetVectorArray("ShadowLightAttr", shadowLightAttr);
}

void SceneLightingParam::PublishWeatherIntensity() {
    engine::ShaderGlobals::SetVector("weather_intensity", WeatherIntensity);
}

void SceneLightingParam::setSmoothnessRate(float value) {
    __SmoothnessRate = value;
    SetSmoothness(value);
}

// Changes only y of the shared vector, then sends all of it, so the current brightness goes along
// unchanged.
void SceneLightingParam::setWave(float value) {
    __wave = value;
    WeatherIntensity.y = value;
    PublishWeatherIntensity();
}

void SceneLightingParam::setBrightness(float value) {
    __brightness = value;
    WeatherIntensity.x = value;
    PublishWeatherIntensity();
}

void SceneLightingParam::setShowRain(bool on) {
    __showRain = on;
    RainSwitch();
}

void SceneLightingParam::RainSwitch() const {
    if (!__showRain) {
        RainOff();
        return;
    }
    engine::ShaderGlobals::EnableKeyword("RAIN_ENABLE");
    PublishWeatherIntensity();
    engine::ShaderGlobals::SetTexture("_WeatherCtrlTex0", _WeatherCtrlTex0);
    SetSmoothness(__SmoothnessRate);
}

// Single-underscore fields are the wanted values, double-underscore ones the last applied. If
// _wave goes from 0.2 to 0.5, setWave stores and publishes 0.5 once; from the next frame the two
// match and nothing is sent.
void SceneLightingParam::Update() {
    engine::ShaderGlobals::SetFloat("FrameTime", engine::Time::RealtimeSinceStartup());
    if (_SmoothnessRate != __SmoothnessRate) setSmoothnessRate(_SmoothnessRate);
    if (_wave != __wave) setWave(_wave);
    if (_brightness != __brightness) setBrightness(_brightness);
    // Rain comes last because RainSwitch sends the stored smoothness, which the first check may
    // have just renewed; when rain goes off, the final smoothness is 1.
    if (_showRain != __showRain) setShowRain(_showRain);
}

// Shader globals outlive this component, so rain would otherwise stay on in the shaders.
void SceneLightingParam::OnDisable() { RainOff(); }

}  // namespace tarvix::world
