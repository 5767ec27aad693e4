// The bloom's pyramid, its frame texture on the main camera, the depth-of-field filter, the depth
// components and the post-processing stack's depth decision and toggles.
#include "platform/engine/Camera.hpp"
#include "platform/engine/Screen.hpp"
#include "rendering_fixture.hpp"
#include "world/rendering/BloomLevels.hpp"
#include "world/rendering/DepthModes.hpp"
#include "world/rendering/DepthOfFieldPostEffect.hpp"
#include "world/rendering/ImageEffectMgr.hpp"
#include "world/rendering/PostProcessingBehaviour.hpp"

namespace tarvix::world {
namespace {

using engine::Camera;
using engine::DepthTextureMode;
using engine::GameObject;
using engine::RenderTexture;

using BloomTest = testing::RenderingFixture;

// The expected numbers fit log2(height / 2) + radius - 8. For 1080 and 2 that is 3.0768, so there
// are three levels and a scale of 0.5 + 0.0768. For a height of 100 it is -0.3561, which still
// gives one level and a scale of 0.1439. Radius 40 stops at nine levels like radius 8, because the
// pyramid has then reached one pixel.
TEST(BloomLevelsTest, TheLevelCountFollowsHeightAndRadiusAndStaysAboveOnePixel) {
    struct Case {
        int32_t width, height, radius;
        int32_t iterations;
        float sampleScale;
    };
    for (const Case& c :
         {Case{1920, 1080, 2, 3, 0.5768f}, Case{256, 256, 2, 1, 0.5f}, Case{100, 100, 2, 1, 0.1439f},
          Case{1920, 1080, 8, 9, 0.5768f}, Case{1920, 1080, 40, 9, 0.5768f}, Case{4, 2, 2, 1, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.height) + " r" + std::to_string(c.radius));
        BloomLevels levels = ComputeBloomLevels(c.width, c.height, c.radius);
        EXPECT_EQ(levels.iterations, c.iterations);
        // The scale isn't compared for the radius of 40 and the height of 2, where the size of the
        // image limits the levels.
        if (c.radius < 40 && c.height > 4) {
            EXPECT_NEAR(levels.sampleScale, c.sampleScale, 1e-4);
        }
    }
}

TEST_F(BloomTest, A1080pFrameDrawsThreeLevelsAndReturnsEveryTexture) {
    auto bloom = core::MakeRef<GameObject>("bloom")->AddComponent<ImageEffectMgr>();
    auto source = RenderTexture::GetTemporary(1920, 1080, 24, engine::RenderTextureFormat::DefaultHDR);
    source->SetName("frame");
    // A null destination stands for the screen, as the last draw below shows.
    bloom->OnBloomEffect(source.get(), nullptr);
    // One prefilter, three down-samples, two up-samples and the final combine make seven draws.
    // There is one up-sample fewer than levels, since the smallest level is where the way back
    // starts.
    EXPECT_EQ(calls("Blit"), (std::vector<std::string>{
                                 "Blit frame -> prefiltered Hidden/Bloom pass 0",
                                 "Blit prefiltered -> _blurBuffer1 Hidden/Bloom pass 1",
                                 "Blit _blurBuffer1 -> _blurBuffer1 Hidden/Bloom pass 1",
                                 "Blit _blurBuffer1 -> _blurBuffer1 Hidden/Bloom pass 1",
                                 "Blit _blurBuffer1 -> _blurBuffer2 Hidden/Bloom pass 2",
                                 "Blit _blurBuffer2 -> _blurBuffer2 Hidden/Bloom pass 2",
                                 "Blit _blurBuffer2 -> screen Hidden/Bloom pass 3",
                             }));
    EXPECT_NEAR(bloom->_material->GetFloat("_SampleScale"), 0.5768f, 1e-4);
    EXPECT_EQ(bloom->_material->GetTexture("_BaseTex"), source.get());
    EXPECT_EQ(RenderTexture::OutstandingCount(), 1);  // only the source
    // The slots must be emptied too, or the component would keep pointing at textures it has given
    // back to the pool.
    for (const auto& buffer : bloom->_blurBuffer1) EXPECT_EQ(buffer, nullptr);
    // The pool now holds exactly the prefilter, the pyramid and the up-sampled levels, in 8-bit colour
    // on this mobile platform.
    ASSERT_EQ(RenderTexture::PooledCount(), 6);
    // The sizes halve and round down, so 135 becomes 67. Two sizes are listed twice because the
    // way up needs its own textures next to those of the way down.
    for (auto [width, height] :
         {std::pair{960, 540}, {480, 270}, {240, 135}, {120, 67}, {240, 135}, {480, 270}}) {
        int32_t pooled = RenderTexture::PooledCount();
        RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::Default);
        // A request that matches a pooled texture takes it out, while one that doesn't match would
        // leave the count as it was. The textures aren't returned, so the second 240 x 135 has to
        // find a second texture.
        EXPECT_EQ(RenderTexture::PooledCount(), pooled - 1) << width << " x " << height;
    }
}

TEST_F(BloomTest, ThePyramidHalvesDownToItsLastLevel) {
    auto bloom = core::MakeRef<GameObject>("bloom")->AddComponent<ImageEffectMgr>();
    // Made directly instead of borrowed from the pool, so the outstanding count must come down to
    // 0 here.
    auto source = core::MakeRef<RenderTexture>(1920, 1080);
    source->SetName("frame");
    bloom->radius = 8;
    bloom->OnBloomEffect(source.get(), nullptr);
    // Nine levels from 480 x 270 to 1 x 1: nine down-samples and eight up-samples.
    EXPECT_EQ(calls("Blit").size(), 1u + 9 + 8 + 1);
    EXPECT_EQ(RenderTexture::OutstandingCount(), 0);
    bloom->radius = 2;
    bloom->bloomDebugMode = true;
    // Clears the recorded draws, so the list below holds the debug run alone.
    engine::RenderCalls::ResetForTests();
    bloom->OnBloomEffect(source.get(), nullptr);
    // Debug mode draws the prefilter pass straight to the screen and skips the pyramid.
    EXPECT_EQ(calls("Blit"), std::vector<std::string>{"Blit frame -> screen Hidden/Bloom pass 0"});
}

TEST_F(BloomTest, ANegativeThresholdCountsAsZero) {
    auto bloom = core::MakeRef<GameObject>("bloom")->AddComponent<ImageEffectMgr>();
    bloom->threshold = -1;
    // The field keeps its -1; the value is raised to 0 where it is read, and the material gets
    // that 0 as well.
    EXPECT_FLOAT_EQ(bloom->thresholdGamma(), 0);
    auto source = core::MakeRef<RenderTexture>(64, 64);
    bloom->OnBloomEffect(source.get(), nullptr);
    EXPECT_FLOAT_EQ(bloom->_material->GetFloat("_Threshold"), 0);
    bloom->SetThresholdLinear(0);
    EXPECT_FLOAT_EQ(bloom->threshold, 0);
}

TEST_F(BloomTest, TheMaterialLivesFromEnableToDisable) {
    auto bloom = core::MakeRef<GameObject>("bloom")->AddComponent<ImageEffectMgr>();
    // This reference keeps the object's memory after the component drops its own, so it can still
    // be asked whether it is alive.
    core::Ref<engine::Material> material = bloom->_material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->ShaderName(), "Hidden/Bloom");
    bloom->SetEnabled(false);
    EXPECT_EQ(bloom->_material, nullptr);
    // Disabling destroys the material in the engine's sense, even though a reference to it
    // remains.
    EXPECT_FALSE(engine::EngineObject::IsAlive(material.get()));
    // The shader is changed while the component is disabled, and the material made on the next
    // enable picks it up.
    bloom->_shader = engine::Shader::Find("Custom/Glow");
    bloom->SetEnabled(true);
    EXPECT_EQ(bloom->_material->ShaderName(), "Custom/Glow");
}

TEST_F(BloomTest, WithoutABloomShaderTheImagePassesThrough) {
    auto object = core::MakeRef<GameObject>("bloom");
    // The object is switched off before the component is added, since adding it to an active
    // object would enable it and create the material.
    object->SetActive(false);
    auto bloom = object->AddComponent<ImageEffectMgr>();  // never enabled: no material
    auto source = core::MakeRef<RenderTexture>(64, 64);
    source->SetName("frame");
    bloom->OnBloomEffect(source.get(), nullptr);
    // The draw names no material or pass: the frame is copied as it is.
    EXPECT_EQ(calls("Blit"), std::vector<std::string>{"Blit frame -> screen"});
}

TEST_F(BloomTest, TheMainCameraRendersIntoTheFrameTextureAndGetsTheScreenBack) {
    engine::Screen::SetSize(1920, 1080);
    auto main = core::MakeRef<GameObject>("Main Camera")->AddComponent<Camera>();
    main->GetGameObject()->AddComponent<ImageEffectMgr>();
    // Compared again after the frame, to show that the frame texture borrowed for the camera was
    // given back.
    int32_t outstandingBefore = RenderTexture::OutstandingCount();
    frames(1);
    EXPECT_EQ(main->TargetTexture(), nullptr);
    EXPECT_EQ(RenderTexture::OutstandingCount(), outstandingBefore);
    // The source's name shows that the bloom read the component's own frame texture and not the
    // screen.
    EXPECT_EQ(calls("Blit ImageEffectMgr -> prefiltered").size(), 1u);
    EXPECT_EQ(calls("Blit").back(), "Blit _blurBuffer2 -> screen Hidden/Bloom pass 3");
}

TEST_F(BloomTest, WithoutAMainCameraNothingIsRetargeted) {
    auto lone = core::MakeRef<GameObject>("lone")->AddComponent<Camera>();
    lone->GetGameObject()->AddComponent<ImageEffectMgr>();
    lone->SetEnabled(false);  // no enabled camera: no main camera
    // Rendered by hand, so the component goes through a render while there is no main camera.
    lone->Render();
    EXPECT_EQ(lone->TargetTexture(), nullptr);
    EXPECT_TRUE(calls("Blit").empty());
    EXPECT_EQ(RenderTexture::OutstandingCount(), 0);
}

TEST_F(BloomTest, DepthOfFieldKeepsTheDepthTextureWhileEnabled) {
    auto camera = core::MakeRef<GameObject>("eye")->AddComponent<Camera>();
    auto stack = camera->GetGameObject()->AddComponent<PostProcessingBehaviour>();
    auto dof = camera->GetGameObject()->AddComponent<DepthOfFieldPostEffect>();
    // The filter sets this static flag as soon as it is enabled. The stack reads it when it
    // decides on the camera's depth mode, which is why the mode is checked after a frame.
    EXPECT_TRUE(PostProcessingBehaviour::KeepDepth);
    frames(1);
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::Depth);
    EXPECT_FLOAT_EQ(dof->Mat->GetFloat("_Distance"), 2);
    EXPECT_EQ(dof->Mat->ShaderName(), "TA/Hidden/DepthOfFiled");
    EXPECT_EQ(calls("Blit").size(), 1u);
    EXPECT_THAT(calls("Blit")[0], ::testing::EndsWith("TA/Hidden/DepthOfFiled pass -1"));
    dof->SetEnabled(false);
    EXPECT_FALSE(PostProcessingBehaviour::KeepDepth);
    frames(1);
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::None);  // the stack needs none
    // With the filter off, the stack's own depth of field is now the reason to ask for the depth
    // texture.
    stack->profile = core::MakeRef<engine::PostProcessingProfile>();
    stack->SetDepthOfFieldEnabled(true);
    frames(1);
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::Depth);
    stack->SetEnabled(false);
    // No frame runs in between: disabling the stack resets the mode at once.
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::None);
    EXPECT_EQ(RenderTexture::OutstandingCount(), 0);
}

TEST_F(BloomTest, TheDepthComponentsSetOrAddTheirMode) {
    auto camera = core::MakeRef<GameObject>("eye")->AddComponent<Camera>();
    camera->SetDepthTextureMode(DepthTextureMode::DepthNormals);
    camera->GetGameObject()->AddComponent<CameraDepth>();
    // 3 is Depth (1) joined with DepthNormals (2), so CameraDepth adds its bit and keeps the mode
    // that was set.
    EXPECT_EQ(static_cast<int32_t>(camera->GetDepthTextureMode()), 3);
    auto typed = camera->GetGameObject()->AddComponent<DepthTextureType>();
    // Set after the component was added, and in force once a frame has run. The whole mode is
    // replaced, so the earlier bits are gone.
    typed->mode = DepthTextureMode::MotionVectors;
    frames(1);
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::MotionVectors);
}

TEST_F(BloomTest, TheToggleReadFalseAndWriteNothingWithoutAProfileAndReachEveryCameraWithOne) {
    auto first = core::MakeRef<GameObject>("a")->AddComponent<PostProcessingBehaviour>();
    auto second = core::MakeRef<GameObject>("b")->AddComponent<PostProcessingBehaviour>();
    // Without a profile there is nowhere to store the setting, so the write is dropped and the
    // toggle still reads false.
    first->SetBoomEnabled(true);
    EXPECT_FALSE(first->BoomEnabled());
    auto profile = core::MakeRef<engine::PostProcessingProfile>();
    first->profile = profile;
    // Both components hold the same profile object, so what is written through the first is read
    // back through the second.
    second->profile = profile;
    first->SetBoomEnabled(true);
    first->SetVignetteEnabled(true);
    first->SetColorGradingEnabled(false);
    EXPECT_TRUE(second->BoomEnabled());
    EXPECT_TRUE(second->VignetteEnabled());
    EXPECT_FALSE(second->ColorGradingEnabled());
    // One validation for the one write that reached the profile; the earlier attempt without a
    // profile left no trace. Switching colour grading off runs none.
    EXPECT_EQ(profile->bloom.Validations(), 1);
    EXPECT_EQ(profile->colorGrading.Validations(), 0);
}

}  // namespace
}  // namespace tarvix::world
