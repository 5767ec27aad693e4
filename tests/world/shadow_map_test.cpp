// The scene shadow map and its development twin: map sizes, the camera's placement, the published
// values and the filtering keywords.
#include "platform/engine/Camera.hpp"
#include "platform/engine/ImmediateGui.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "rendering_fixture.hpp"
#include "world/rendering/GenerateDepthTexture2.hpp"
#include "world/rendering/ShadowMap.hpp"

namespace tarvix::world {
namespace {

using engine::GameObject;
using engine::ShaderGlobals;

// Counts this frame's writes to one keyword, whether they turn it on or off. Zero therefore means
// that it was left alone in this frame, not that it is disabled.
int keywordWrites(const std::string& keyword) {
    int writes = 0;
    for (const engine::ShaderGlobalWrite& write : ShaderGlobals::FrameWrites(engine::Time::FrameCount()))
        writes += write.name == keyword;
    return writes;
}

class ShadowMapTest : public testing::RenderingFixture {
protected:
    // The map works with the camera on its own object, so that camera is added first.
    core::Ref<ShadowMap> makeMap() {
        auto object = core::MakeRef<GameObject>("sun");
        object->AddComponent<engine::Camera>();
        return object->AddComponent<ShadowMap>();
    }
};

TEST_F(ShadowMapTest, AnySizeOtherThan1024Gives512) {
    // The last pair casts a number that is neither of the two sizes above, to show that an unknown
    // value falls back to 512 instead of being used as a side length.
    for (auto [size, side] : {std::pair{TEXTURESIZE::S1024, 1024},
                              {TEXTURESIZE::S512, 512},
                              {static_cast<TEXTURESIZE>(2048), 512}}) {
        auto map = makeMap();
        map->TextureSize = size;
        // The size can still be set after the component is added, because the texture is not made
        // until the first frame.
        frames(1);
        ASSERT_NE(map->depthTexture, nullptr);
        EXPECT_EQ(map->depthTexture->Width(), side);
        EXPECT_EQ(map->depthTexture->Depth(), 16);
        EXPECT_EQ(map->depthTexture->Name(), "ShadowMap depthTexture");
        // Each map is destroyed before the next one is made, so two suns never render in the same
        // frame.
        engine::EngineObject::DestroyImmediate(map->GetGameObject());
    }
}

TEST_F(ShadowMapTest, TheCameraSitsHalfItsDepthBehindTheTargetAndThePublishedValuesFollow) {
    auto map = makeMap();
    map->GetTransform()->SetEulerAngles({90, 0, 0});  // looking straight down
    auto target = core::MakeRef<GameObject>("hero");
    target->GetTransform()->SetPosition({3, 0, 4});
    map->target = target->GetTransform();
    map->Bias = 0.002f;
    map->Strength = 0.25f;
    map->GetGameObject()->GetComponent<engine::Camera>()->SetFarClipPlane(100);
    frames(1);
    engine::Camera* camera = map->depthCamera.get();
    // The camera is disabled so that it does not draw by itself; the map triggers the single
    // render counted at the end.
    EXPECT_FALSE(camera->Enabled());
    EXPECT_TRUE(camera->Orthographic());
    // Looking down, "behind" means above: x and z stay the target's, and y becomes 51 with the far
    // plane at 100.
    EXPECT_EQ(map->GetTransform()->Position(), core::Vector3(3, 51, 4));
    // This is the reciprocal of the far plane, 1 / 100. The strength below is published inverted,
    // 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_farplaneScale"), 0.01f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_bias"), 0.002f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_strength"), 0.75f);
    EXPECT_EQ(ShaderGlobals::GetTexture(kShadowMapProperty), map->depthTexture.get());
    EXPECT_EQ(ShaderGlobals::GetMatrix("_depthV"), camera->WorldToCameraMatrix());
    // The factors apply from right to left: world to camera, projection, then the bias.
    EXPECT_EQ(ShaderGlobals::GetMatrix("_depthVPBias"),
              map->biasMatrix * camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    // The bias matrix moves clip coordinates from -1..1 to 0..1, halving and adding a half: -1
    // becomes 0 and 1 becomes 1.
    EXPECT_EQ(map->biasMatrix.MultiplyPoint({-1, 1, -1}), core::Vector3(0, 1, 0));
    EXPECT_EQ(camera->ReplacementShader()->Name(), "Hidden/ShadowMap");
    EXPECT_EQ(calls("Render sun").size(), 1u);
}

TEST_F(ShadowMapTest, FilteringKeywordsSwitchOncePerChangeAndTheSceneKeywordFollowsEnabling) {
    auto map = makeMap();
    // The scene keyword is set as soon as the component is added, while the filtering keywords
    // wait for the first frame.
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("_SCENE_SHADOW2"));
    frames(1);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SOFT_SHADOW_4Samples"));
    EXPECT_EQ(keywordWrites("SOFT_SHADOW_4Samples"), 1);
    // Nothing has changed since the last frame, so the keyword is not written again.
    frames(1);
    EXPECT_EQ(keywordWrites("SOFT_SHADOW_4Samples"), 0);
    map->hardShadow = true;
    frames(1);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("HARD_SHADOW"));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SOFT_SHADOW_4Samples"));
    EXPECT_EQ(keywordWrites("HARD_SHADOW"), 1);
    // Disabling takes effect at once: the texture is released and also detached from the camera,
    // which would otherwise keep a target that is gone.
    map->SetEnabled(false);
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("_SCENE_SHADOW2"));
    EXPECT_EQ(map->depthTexture, nullptr);
    EXPECT_EQ(map->depthCamera->TargetTexture(), nullptr);
    map->SetEnabled(true);
    frames(1);
    EXPECT_NE(map->depthTexture, nullptr);
}

TEST_F(ShadowMapTest, TheTwinCapturesDrawsItsOverlayAndTakesItsButtons) {
    // The layout is measured from the screen's edges: the buttons start at 800 - 150 = 650 and the
    // slider at 600 - 100 = 500, so the rectangles below hold for this screen size.
    engine::Screen::SetSize(800, 600);
    auto object = core::MakeRef<GameObject>("tuner");
    auto twin = object->AddComponent<GenerateDepthTexture2>();
    ASSERT_NE(twin->depthCamera, nullptr);
    EXPECT_EQ(twin->depthCamera->GetGameObject()->Name(), "depthCamera");
    EXPECT_EQ(twin->depthCamera->GetTransform()->Parent(), object->GetTransform());
    EXPECT_EQ(twin->depthTexture->Width(), 512);
    // The click and the drag are queued before the frame, whose GUI pass then consumes them. The
    // 0.5 is a position on the slider rather than the value, which comes out as a bias of 0.01.
    engine::ImmediateGui::Click("HARD");
    engine::ImmediateGui::DragSlider(0.5f);
    frames(1);
    EXPECT_EQ(calls("GUI"), (std::vector<std::string>{
                                "GUI DrawTexture (0, 20, 150, 150) depthTexture",
                                "GUI Button (650, 0, 150, 100) HARD",
                                "GUI Button (650, 200, 150, 100) SOFT_4Samples",
                                "GUI Label (610, 495, 150, 100) Bias",
                                "GUI HorizontalSlider (650, 500, 150, 200) 0.01",
                            }));
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("HARD_SHADOW"));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SOFT_SHADOW_4x4"));
    EXPECT_FLOAT_EQ(twin->Bias, 0.01f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_farplaneScale"), 0.01f);
    // Deactivating drops the texture and stops the captures. Activating again below creates a
    // texture and attaches it to the camera immediately, with no frame in between.
    twin->SetIsActive(false);
    EXPECT_EQ(twin->depthTexture, nullptr);
    frames(1);
    EXPECT_TRUE(calls("Render depthCamera").empty());
    twin->SetIsActive(true);
    EXPECT_EQ(twin->depthCamera->TargetTexture(), twin->depthTexture.get());
}

}  // namespace
}  // namespace tarvix::world
