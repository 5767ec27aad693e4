// WeatherPreview: a weather test component driving the rain, snow and brightness globals.
#pragma once

#include "platform/core/Color.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::world {

// Enabling loads the built-in textures "snow_noise" and "rain_normal" and publishes every setting
// (with "weather_intensity" fixed at (0.74, 0.8, 0, 0)); every frame the snow and rain keywords follow
// their fields, then "FrameTime", "BRIGHTNESS_ON" and "_Brightness". In the engine's editor on Windows
// it also republishes every setting each frame and keeps one instance only. Scene-authored only. Main
// thread only.
class WeatherPreview final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(WeatherPreview)

public:
    WeatherPreview() = default;

    core::Ref<engine::Texture> rain_normal;
    core::Ref<engine::Texture> _SnowNoise;
    bool openRain = false;
    bool openRain0 = false;  // applied
    float rainBumpPower = 0.8f;
    float weatherColorIntensity = 0.74f;
    float SmoothnessRate = 1;
    bool openSnow = false;
    bool openSnow0 = false;  // applied
    float _SnowPower = 0;
    core::Color _SnowColor{200 / 255.0f, 215 / 255.0f, 1, 1};
    float _SnowGloss = 0;
    float _SnowMeltPower = 2.1f;
    core::Color brightness{0.5f, 0.5f, 0.5f, 1};

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    static bool InWindowsEditor();
    void LoadTextures();
    void Upload();
    // "_WeatherCtrlTex0" and "SmoothnessRate".
    void PublishRain() const;
    // "_SnowColor", "_SnowNoise", "_SnowGloss" and "_SnowMeltPower".
    void PublishSnow() const;
    void SingleInstanceCheck();
};

}  // namespace tarvix::world
