// The height fog's publish: its values, its arming one frame after enabling, and a scene without a
// main camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/RenderSettings.hpp"
#include "platform/engine/Transform.hpp"
#include "world/lighting/ExponentialHeightFogCtrl.hpp"

namespace tarvix::world {
namespace {

using engine::ShaderGlobals;
using testing::Near;

// Runs the fog components on a stepped engine and compares what they publish as text or as shader
// values. The fog needs a main camera, so SetUp places one at height 10, which enters the expected
// densities. writes() returns the current frame's writes only, so each frames(1) starts from an
// empty list. Render() called directly publishes at once, without waiting for a frame or for the
// component to be enabled.
class HeightFogTest : public testing::LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        auto eye = core::MakeRef<engine::GameObject>("eye");
        eye->GetTransform()->SetPosition({0, 10, 0});
        camera = eye->AddComponent<engine::Camera>();
    }
    core::Ref<engine::Camera> camera;
};

// Enabling costs one silent frame, which only sets bRealEnable; the next one publishes. Switching
// off and on again brings the silent frame back, whereas StartRender after StopRender publishes on
// the very next frame.
TEST_F(HeightFogTest, NothingIsPublishedTheFirstFrameAfterEnablingThenEveryFrame) {
    auto fog = core::MakeRef<engine::GameObject>("fog")->AddComponent<ExponentialHeightFogCtrl>();
    frames(1);
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(fog->bRealEnable);
    frames(1);
    // The order of the writes is checked too. The density 0.005 fits 0.02 × 2^(-0.2 × 10): density
    // 0.02, falloff 0.2 and a camera 10 above a fog height of 0. Without a light the keyword is
    // off and the light direction is zero.
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "FOG_LIGHT keyword off",
                            "ExponentialFogParameters vector (0.005, 0.2, 0, 0)",
                            "ExponentialFogParameters2 vector (0.005, 0.2, 0.02, 0)",
                            "ExponentialFogParameters3 vector (0.02, 0, 0, 0)",
                            "DirectionalInscatteringColor vector (0.25, 0.25, 0.125, 4)",
                            "InscatteringLightDirection vector (0, 0, 0, -1)",
                            "ExponentialFogColorParameter vector (0.447, 0.639, 1, 0)",
                            "fogInscatteringColor2 color (0.447, 0.639, 1, 1)",
                            "fogInscatteringColor2Top color (0.447, 0.639, 1, 1)",
                            "fogBaseColorCtrl float 1",
                            "For1FarColor color (0, 0, 1, 0.0002)",
                        }));
    fog->SetEnabled(false);
    fog->SetEnabled(true);
    frames(1);
    EXPECT_TRUE(writes().empty());
    // This frame would have been the first to publish after the silent one, so the empty list is
    // due to StopRender.
    fog->StopRender();
    frames(1);
    EXPECT_TRUE(writes().empty());
    fog->StartRender();
    frames(1);
    EXPECT_FALSE(writes().empty());
}

TEST_F(HeightFogTest, LayersLightsAndRenderWhileDisabled) {
    auto fog = core::MakeRef<engine::GameObject>("fog")->AddComponent<ExponentialHeightFogCtrl>();
    fog->SetEnabled(false);
    // Switching the first layer off zeroes its density in both of its vectors, but its falloff of
    // 0.2 is still published.
    fog->fog01 = false;
    fog->fogDensity2 = 0.04f;
    // Level with the camera, so the height no longer thins the second layer: 0.04 × 2^0 = 0.04.
    fog->fogHeight2 = 10;
    fog->directionalInscatteringStartDistance = 7;
    // Published as what remains, 1 - 0.75 = 0.25, in the last component of the colour parameter.
    fog->fogMaxOpacity = 0.75f;
    auto sun = core::MakeRef<engine::GameObject>("sun");
    // The shader receives the direction towards the light, so a sun shining down (0, -1, 0) is
    // published as (0, 1, 0), with the start distance 7 in the last component.
    sun->GetTransform()->SetForward({0, -1, 0});
    fog->dirLight = sun->AddComponent<engine::Light>();
    fog->Render();
    EXPECT_EQ(ShaderGlobals::GetVector("ExponentialFogParameters"), core::Vector4(0, 0.2f, 0, 0));
    EXPECT_EQ(ShaderGlobals::GetVector("ExponentialFogParameters3"), core::Vector4(0, 0, 0, 0));
    EXPECT_EQ(ShaderGlobals::GetVector("ExponentialFogParameters2"), core::Vector4(0.04f, 0.2f, 0.04f, 10));
    EXPECT_TRUE(Near(ShaderGlobals::GetVector("InscatteringLightDirection"), core::Vector4(0, 1, 0, 7)));
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("FOG_LIGHT"));
    EXPECT_EQ(writes().front(), "FOG_LIGHT keyword on");
    EXPECT_TRUE(Near(ShaderGlobals::GetVector("ExponentialFogColorParameter"),
                     core::Vector4(0.447f, 0.639f, 1, 0.25f)));
}

TEST_F(HeightFogTest, WithoutAMainCameraNothingIsPublished) {
    engine::EngineObject::DestroyImmediate(camera->GetGameObject());
    auto fog = core::MakeRef<engine::GameObject>("fog")->AddComponent<ExponentialHeightFogCtrl>();
    // Two frames get past the silent one, so the second would publish if there were a camera.
    frames(2);
    fog->Render();
    EXPECT_TRUE(writes().empty());
    // Covers the earlier frames as well, which writes() does not show.
    EXPECT_FALSE(ShaderGlobals::HasValue("ExponentialFogParameters"));
}

// This component sets the engine's render settings instead of shader globals, and its values
// arrive on the first frame, with no silent one before.
TEST_F(HeightFogTest, TheBuiltInFogFollowsItsComponent) {
    auto fog = core::MakeRef<engine::GameObject>("fog")->AddComponent<FogCtrl>();
    fog->fogDensity = 0.3f;
    fog->fog = false;
    frames(1);
    EXPECT_FLOAT_EQ(engine::RenderSettings::FogDensity(), 0.3f);
    EXPECT_FALSE(engine::RenderSettings::Fog());
}

}  // namespace
}  // namespace tarvix::world
