/*
 * Pushes a component's weather fields into global shader values and keywords. Enabling publishes
 * everything once; after that, Update changes the rain and snow keywords only when a switch
 * differs from its last applied copy, and refreshes time and brightness each frame. The remaining
 * settings are sent again each frame only in the Windows editor, so a field edited elsewhere is
 * not picked up by Update.
 */
#include "world/lighting/WeatherPreview.hpp"

#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(WeatherPreview, "WeatherPreview", engine::ScriptBehaviour)

namespace {
using engine::ShaderGlobals;

void SetKeyword(const char* keyword, bool on) {
    if (on)
        ShaderGlobals::EnableKeyword(keyword);
    else
        ShaderGlobals::DisableKeyword(keyword);
}

// A filled slot is left alone, while one still empty after a load is tried again on the next call.
void LoadWhenMissing(core::Ref<engine::Texture>& slot, const char* path) {
    if (!slot) slot = engine::Resources::Load<engine::Texture2D>(path);
}
}  // namespace

bool WeatherPreview::InWindowsEditor() {
    return engine::Application::Platform() == engine::RuntimePlatform::WindowsEditor;
}

void WeatherPreview::Start() {
    engine::EngineLog::LogError("==================>>> WeatherPreview Start <<<================");
}

void WeatherPreview::LoadTextures() {
    LoadWhenMissing(_SnowNoise, "snow_noise");
    LoadWhenMissing(rain_normal, "rain_normal");
}

void WeatherPreview::OnEnable() {
    // Emptying both slots first forces the load, so textures assigned beforehand are replaced on
    // each enable.
    _SnowNoise = nullptr;
    rain_normal = nullptr;
    LoadTextures();
    SingleInstanceCheck();
    ShaderGlobals::SetVector("weather_intensity", {0.74f, 0.8f, 0, 0});
    PublishRain();
    PublishSnow();
    SetKeyword("SNOW_ENABLE", openSnow);
    openSnow0 = openSnow;
    // This is set without comparing, because OnDisable turns the keyword off but leaves openRain0
    // as it was; a comparison would miss that after re-enabling.
    SetKeyword("RAIN_ENABLE", openRain);
    openRain0 = openRain;
    // The shader value runs opposite to the field: 0 is published as 1, and 0.3 as 0.7.
    ShaderGlobals::SetFloat("_SnowPower", 1 - _SnowPower);
}

void WeatherPreview::PublishRain() const {
    ShaderGlobals::SetTexture("_WeatherCtrlTex0", rain_normal);
    ShaderGlobals::SetFloat("SmoothnessRate", SmoothnessRate);
}

void WeatherPreview::PublishSnow() const {
    ShaderGlobals::SetColor("_SnowColor", _SnowColor);
    ShaderGlobals::SetTexture("_SnowNoise", _SnowNoise);
    ShaderGlobals::SetFloat("_SnowGloss", _SnowGloss);
    ShaderGlobals::SetFloat("_SnowMeltPower", _SnowMeltPower);
}

void WeatherPreview::Upload() {
    LoadTextures();
    // Here the fields supply the intensities, replacing the fixed pair that OnEnable published.
    ShaderGlobals::SetVector("weather_intensity", {weatherColorIntensity, rainBumpPower, 0, 0});
    PublishRain();
    ShaderGlobals::SetFloat("_SnowPower", 1 - _SnowPower);
    PublishSnow();
}

void WeatherPreview::SingleInstanceCheck() {
    if (!InWindowsEditor()) return;
    for (const core::Ref<engine::Component>& found : engine::GameObject::FindObjectsOfType(StaticType())) {
        auto* other = static_cast<WeatherPreview*>(found.get());
        // The instance being enabled survives and removes those on other game objects; a second
        // one on the same object is spared.
        if (other != this && other->GetGameObject() != GetGameObject())
            engine::EngineObject::DestroyImmediate(other);
    }
}

void WeatherPreview::Update() {
    if (openSnow != openSnow0) {
        SetKeyword("SNOW_ENABLE", openSnow);
        openSnow0 = openSnow;
    }
    if (openRain != openRain0) {
        SetKeyword("RAIN_ENABLE", openRain);
        openRain0 = openRain;
    }
    if (InWindowsEditor()) Upload();
    ShaderGlobals::SetFloat("FrameTime", engine::Time::RealtimeSinceStartup());
    ShaderGlobals::EnableKeyword("BRIGHTNESS_ON");
    ShaderGlobals::SetColor("_Brightness", brightness);
}

void WeatherPreview::OnDisable() {
    // Update turns this on every frame, so it is switched off here, where updates end.
    ShaderGlobals::DisableKeyword("BRIGHTNESS_ON");
    ShaderGlobals::DisableKeyword("RAIN_ENABLE");
    ShaderGlobals::DisableKeyword("_ISNORMALSNOW_ON");
    ShaderGlobals::SetTexture("_WeatherCtrlTex0", nullptr);
}

}  // namespace tarvix::world
