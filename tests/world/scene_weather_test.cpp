// The scene's environment lighting and rain switches, and the weather preview's globals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "world/lighting/SceneLightingParam.hpp"
#include "world/lighting/WeatherPreview.hpp"

namespace tarvix::world {
namespace {

using engine::ShaderGlobals;
using testing::Near;

class SceneWeatherTest : public testing::LightingTest {
protected:
    // Builds the object inactive, so the rain flag and the control texture are in place before the
    // component wakes. Activating it last is what lets these values take part in its first
    // publish.
    core::Ref<SceneLightingParam> Scene(bool rain) {
        auto object = core::MakeRef<engine::GameObject>("scene");
        object->SetActive(false);
        auto param = object->AddComponent<SceneLightingParam>();
        param->_showRain = rain;
        param->SetWeatherCtrlTex0(core::MakeRef<engine::Texture2D>(1, 1, "rain_ctrl"));
        object->SetActive(true);
        return param;
    }
};

TEST_F(SceneWeatherTest, StartPublishesTheEnvironmentAndTheShadowLight) {
    auto param = Scene(false);
    frames(1);
    // The order is part of the check: the environment comes first, then the shadow light, and the
    // frame time last. With rain off, no rain global is written.
    EXPECT_EQ(names(), (std::vector<std::string>{"envSHR", "envSHG", "envSHB", "envRot", "shadow_light_new",
                                                 "shadow_light_newdir", "ShadowLightAttr", "FrameTime"}));
    EXPECT_FLOAT_EQ(ShaderGlobals::GetMatrix("envSHR").At(0, 2), 0.268239f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetMatrix("envSHB").At(3, 3), 0.807898f);
    EXPECT_TRUE(ShaderGlobals::GetMatrix("envRot").IsIdentity());
    EXPECT_TRUE(
        Near(ShaderGlobals::GetVector("shadow_light_newdir"), core::Vector4(0.995565f, 0, 0.0940723f, 1)));
    EXPECT_EQ(ShaderGlobals::GetVector("shadow_light_new"), core::Vector4(1.8f, 1.665f, 1.573f, 0));
    EXPECT_EQ(ShaderGlobals::GetVectorArray("ShadowLightAttr").size(), 4u);
    EXPECT_EQ(ShaderGlobals::GetVectorArray("ShadowLightAttr")[3],
              core::Vector4(0.644067f, -0.737462f, -0.20329f, 0.001f));
}

// Follows the rain values through four stages: the first publish, a change to the authored fields,
// a direct call that overrides one of them, and the clean-up on disable.
TEST_F(SceneWeatherTest, AuthoredRainWaveAndDisableDriveTheRainGlobals) {
    auto param = Scene(true);
    frames(1);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("RAIN_ENABLE"));
    // The brightness goes in x and the wave in y. Neither was set here, so these are the
    // component's defaults.
    EXPECT_EQ(ShaderGlobals::GetVector("weather_intensity"), core::Vector4(0.74f, 0.8f, 0, 0));
    EXPECT_EQ(ShaderGlobals::GetTexture("_WeatherCtrlTex0")->Name(), "rain_ctrl");
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("SmoothnessRate"), 1);

    param->_wave = 0.5f;
    param->_SmoothnessRate = 0.3f;
    frames(1);
    // The written list covers the latest frame step alone. Besides the frame time, just the two
    // changed settings are sent again, while the keyword and the texture are not repeated. The
    // time is 0.03125 because this is the second step of 0.015625.
    EXPECT_EQ(writes(), (std::vector<std::string>{"FrameTime float 0.03125", "SmoothnessRate float 0.3",
                                                  "weather_intensity vector (0.74, 0.5, 0, 0)"}));
    // The static copy must agree with what the shader received.
    EXPECT_EQ(SceneLightingParam::WeatherIntensity, core::Vector4(0.74f, 0.5f, 0, 0));

    param->setBrightness(0.2f);  // lasts until the next frame step finds the authored value different
    // The call takes effect without a frame step, and replaces x while keeping the wave of 0.5 in
    // y.
    EXPECT_EQ(ShaderGlobals::GetVector("weather_intensity"), core::Vector4(0.2f, 0.5f, 0, 0));
    frames(1);
    EXPECT_EQ(ShaderGlobals::GetVector("weather_intensity"), core::Vector4(0.74f, 0.5f, 0, 0));

    param->SetEnabled(false);
    // Disabling undoes the rain at once. The smoothness goes back to 1 and not to the authored
    // 0.3, so the wet look does not outlive the component.
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("RAIN_ENABLE"));
    EXPECT_EQ(ShaderGlobals::GetTexture("_WeatherCtrlTex0"), nullptr);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("SmoothnessRate"), 1);
}

// The settings are written while the object is inactive, because activation alone triggers the
// first publish, before any frame runs.
TEST_F(SceneWeatherTest, ThePreviewLoadsItsTexturesAndPublishesItsSettings) {
    auto object = core::MakeRef<engine::GameObject>("preview");
    object->SetActive(false);
    auto preview = object->AddComponent<WeatherPreview>();
    preview->_SnowPower = 0.25f;
    preview->openSnow = true;
    object->SetActive(true);
    ASSERT_TRUE(preview->rain_normal);
    ASSERT_TRUE(preview->_SnowNoise);
    // The snow power is sent inverted: 1 - 0.25 = 0.75. The loaded rain_normal texture is used as
    // the control texture. The two weather keywords are both written, so a rain keyword left on
    // from earlier would be cleared when snow is chosen.
    EXPECT_EQ(writes(),
              (std::vector<std::string>{
                  "weather_intensity vector (0.74, 0.8, 0, 0)", "_WeatherCtrlTex0 texture rain_normal",
                  "SmoothnessRate float 1", "_SnowColor color (0.784314, 0.843137, 1, 1)",
                  "_SnowNoise texture snow_noise", "_SnowGloss float 0", "_SnowMeltPower float 2.1",
                  "SNOW_ENABLE keyword on", "RAIN_ENABLE keyword off", "_SnowPower float 0.75"}));
    frames(1);
    // The start message is logged at error level, so it is expected here. Comparing the whole list
    // means that another error would fail the test.
    EXPECT_EQ(logged(engine::LogType::Error),
              std::vector<std::string>{"==================>>> WeatherPreview Start <<<================"});
    // Brightness is not part of the publish on activation and first appears with the frame step.
    EXPECT_EQ(writes(), (std::vector<std::string>{"FrameTime float 0.015625", "BRIGHTNESS_ON keyword on",
                                                  "_Brightness color (0.5, 0.5, 0.5, 1)"}));
    // Both switches are read again on the next frame, so changing the fields is enough and no call
    // is needed.
    preview->openRain = true;
    preview->openSnow = false;
    frames(1);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("RAIN_ENABLE"));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SNOW_ENABLE"));
    preview->SetEnabled(false);
    // Disabling turns the keywords off and removes the texture without waiting for a frame.
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("RAIN_ENABLE"));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("BRIGHTNESS_ON"));
    EXPECT_EQ(ShaderGlobals::GetTexture("_WeatherCtrlTex0"), nullptr);
}

// Creating the second preview destroys the first. The first one's bump power of 0.3 therefore must
// not appear after the frame, and y holds the second's default of 0.8. When the second is changed
// to 0.3, the next frame publishes it.
TEST_F(SceneWeatherTest, InTheWindowsEditorThePreviewRepublishesAndStaysAlone) {
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    auto first = core::MakeRef<engine::GameObject>("first")->AddComponent<WeatherPreview>();
    first->rainBumpPower = 0.3f;
    auto second = core::MakeRef<engine::GameObject>("second")->AddComponent<WeatherPreview>();
    EXPECT_FALSE(engine::EngineObject::IsAlive(first.get()));
    frames(1);
    EXPECT_EQ(ShaderGlobals::GetVector("weather_intensity"), core::Vector4(0.74f, 0.8f, 0, 0));
    second->rainBumpPower = 0.3f;
    frames(1);
    EXPECT_EQ(ShaderGlobals::GetVector("weather_intensity"), core::Vector4(0.74f, 0.3f, 0, 0));
    // The platform is static state, so it is put back by hand to keep the editor behaviour out of
    // later tests.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}

}  // namespace
}  // namespace tarvix::world
