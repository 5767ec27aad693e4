// The character shadow camera: creation, follow and projector, the push stack, the quality switch for
// shadows and the enable step.
#include "platform/engine/Camera.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/uikit/RawImage.hpp"
#include "rendering_fixture.hpp"
#include "world/rendering/ShadowCamera.hpp"

namespace tarvix::world {
namespace {

using engine::GameObject;

// Counts this frame's writes to one global, each matching name adding 1. The count starts again
// when the frame advances, so tests that compare successive counts must not run a frame in
// between.
int projectorWrites() {
    int writes = 0;
    for (const engine::ShaderGlobalWrite& write :
         engine::ShaderGlobals::FrameWrites(engine::Time::FrameCount()))
        writes += write.name == "shadow_projector";
    return writes;
}

class ShadowCameraTest : public testing::RenderingFixture {
protected:
    void SetUp() override {
        RenderingFixture::SetUp();
        sceneCamera = core::MakeRef<GameObject>("Main Camera")->AddComponent<engine::Camera>();
        sceneCamera->GetTransform()->SetEulerAngles({30, 20, 0});
        holder = core::MakeRef<GameObject>("shadowRoot");
        shadow = holder->AddComponent<ShadowCamera>();
    }
    // The order is required: creation takes its yaw from the scene camera and throws when none has
    // been set.
    void create() {
        shadow->SetCamera(sceneCamera.get());
        shadow->CreateShadowCamera();
    }

    core::Ref<engine::Camera> sceneCamera;
    core::Ref<GameObject> holder;
    core::Ref<ShadowCamera> shadow;
};

TEST_F(ShadowCameraTest, CreationSetsUpTheCameraAndDestructionReturnsItsTexture) {
    create();
    engine::Camera* camera = shadow->camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject(), holder.get());
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 17);
    // The near plane is negative because the camera sits at the followed target itself. From -20
    // to 20 it covers casters on both sides of that point.
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), -20);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 20);
    EXPECT_FLOAT_EQ(camera->Depth(), -2);
    // 512 is 1 << 9, so the camera draws layer 9 alone until a push replaces the mask.
    EXPECT_EQ(camera->CullingMask(), 512);
    EXPECT_EQ(camera->ClearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_FALSE(camera->AllowHDR());
    EXPECT_FALSE(camera->AllowMSAA());
    // The pitch is fixed at 50 whatever the scene camera's is, and the yaw is the scene camera's
    // plus 135: 20 + 135 = 155. After the turn to 100 below it becomes 235.
    EXPECT_EQ(camera->GetTransform()->Rotation(), core::Quaternion::Euler(50, 155, 0));
    ASSERT_EQ(camera->TargetTexture(), shadow->rt.get());
    EXPECT_EQ(shadow->rt->Width(), 1024);
    EXPECT_EQ(shadow->rt->Format(), engine::RenderTextureFormat::RGB565);
    EXPECT_EQ(shadow->rt->Name(), "ShadowCameraTexture");
    EXPECT_FALSE(shadow->rt->UseMipMap());
    EXPECT_EQ(engine::RenderTexture::OutstandingCount(), 1);
    sceneCamera->GetTransform()->SetEulerAngles({0, 100, 0});
    shadow->SetCamera(sceneCamera.get());
    EXPECT_EQ(camera->GetTransform()->Rotation(), core::Quaternion::Euler(50, 235, 0));
    // A null camera is ignored and the previous one stays in use.
    shadow->SetCamera(nullptr);
    EXPECT_EQ(shadow->mSceneCamera, sceneCamera);
    // Destroying the component hands the texture back and clears the field. The test's own
    // reference keeps the component readable afterwards.
    engine::EngineObject::DestroyImmediate(shadow.get());
    EXPECT_EQ(engine::RenderTexture::OutstandingCount(), 0);
    EXPECT_EQ(shadow->rt, nullptr);
}

TEST_F(ShadowCameraTest, TheFadeObjectComesFromTheScriptsTemplate) {
    auto fadeTemplate = core::MakeRef<GameObject>("ShadowFade");
    auto fadeTexture = core::MakeRef<engine::Texture2D>(4, 4);
    fadeTemplate->AddComponent<uikit::RawImage>()->SetTexture(fadeTexture);
    global("fadeTemplate", fadeTemplate);
    // The callback notes which bundle and asset are requested and answers with the template, so
    // the test sees the request and controls the reply. It is registered before creation, which is
    // when the request is made.
    ASSERT_TRUE(script(R"(
        asked = ''
        game:SetPrefabCallBack(function(bundle, name) asked = bundle .. '|' .. name return fadeTemplate end)
    )"));
    create();
    expectCases({{"return asked", "Props/Prefabs/Character/_Common/ShadowFade.prefab|ShadowFade"}});
    ASSERT_NE(shadow->mShadowFadeObj, nullptr);
    // The fade object is a copy, so changing it leaves the template alone; the texture is shared
    // between the two.
    EXPECT_NE(shadow->mShadowFadeObj, fadeTemplate);
    EXPECT_EQ(shadow->mShadowFadeTexture, fadeTexture);
}

TEST_F(ShadowCameraTest, TheLoadedCastShaderReplacesByRenderTypeAndAMissingOneIsLogged) {
    create();
    // A list holding a null asset stands for a failed load: the error is logged and the camera
    // keeps drawing without a replacement.
    std::vector<core::Ref<engine::EngineObject>> assets{nullptr};
    shadow->OnCastShaderLoaded(&assets);
    EXPECT_EQ(shadow->camera()->ReplacementShader(), nullptr);
    EXPECT_THAT(
        logged(engine::LogType::Error),
        ::testing::ElementsAre("can find shader on ShadowCamera , shader path = CharacterShadowCast"));
    // A missing list is accepted as well, and a later successful load still takes effect.
    shadow->OnCastShaderLoaded(nullptr);
    assets = {engine::Shader::Find("CharacterShadowCast")};
    shadow->OnCastShaderLoaded(&assets);
    EXPECT_EQ(shadow->camera()->ReplacementShader()->Name(), "CharacterShadowCast");
    EXPECT_EQ(shadow->camera()->ReplacementTag(), "RenderType");
}

TEST_F(ShadowCameraTest, OutOfOrderCallsFailWithAClearError) {
    auto target = core::MakeRef<GameObject>("hero");
    EXPECT_THROW(shadow->Push(target->GetTransform(), 1), core::Exception);
    // No scene camera has been set in this test, so creation itself fails too.
    EXPECT_THROW(shadow->CreateShadowCamera(), core::Exception);
    global("shadow", shadow);
    global("target", target);
    // Called from a script, the exception does not escape: the script reports failure and the
    // message goes to the error log.
    EXPECT_FALSE(script("shadow:Push(target.transform, 1)"));
    EXPECT_THAT(logged(engine::LogType::Error),
                ::testing::Contains(::testing::HasSubstr("CreateShadowCamera has not run")));
    EXPECT_EQ(shadow->followTarget, nullptr);
}

TEST_F(ShadowCameraTest, PushTwiceAndPopTwiceRestoreInReverse) {
    create();
    auto first = core::MakeRef<GameObject>("first")->GetTransform();
    auto second = core::MakeRef<GameObject>("second")->GetTransform();
    auto third = core::MakeRef<GameObject>("third")->GetTransform();
    // The first target is assigned directly. The first push saves it together with the default
    // mask of 512, and the second push saves the pair (second, 2).
    shadow->followTarget = first;
    shadow->Push(second, 2);
    shadow->Push(third, 4);
    EXPECT_EQ(shadow->followTarget.get(), third);
    EXPECT_EQ(shadow->camera()->CullingMask(), 4);
    shadow->Pop();
    EXPECT_EQ(shadow->followTarget.get(), second);
    EXPECT_EQ(shadow->camera()->CullingMask(), 2);
    shadow->Pop();
    EXPECT_EQ(shadow->followTarget.get(), first);
    EXPECT_EQ(shadow->camera()->CullingMask(), 512);
    // One more pop on the empty stack changes nothing, so an unmatched pop cannot lose the current
    // target or mask.
    shadow->Pop();
    EXPECT_EQ(shadow->followTarget.get(), first);
    EXPECT_EQ(shadow->camera()->CullingMask(), 512);
}

TEST_F(ShadowCameraTest, ASceneCameraRotationAloneRepublishesTheProjector) {
    create();
    ShadowCamera::mSceneUseShadow = true;
    auto target = core::MakeRef<GameObject>("hero");
    target->GetTransform()->SetPosition({1, 0, 2});
    shadow->followTarget = target->GetTransform();
    shadow->OnCameraUpdate();
    EXPECT_EQ(projectorWrites(), 1);
    EXPECT_EQ(holder->GetTransform()->Position(), core::Vector3(1, 0, 2));
    // Nothing has moved since the last update, so the matrix is not published again.
    shadow->OnCameraUpdate();
    EXPECT_EQ(projectorWrites(), 1);
    core::Quaternion turned = shadow->camera()->GetTransform()->Rotation();
    // The scene camera is turned directly, without SetCamera. That is enough to publish the matrix
    // again, but the shadow camera keeps its own rotation, which changes through SetCamera.
    sceneCamera->GetTransform()->SetEulerAngles({30, 80, 0});
    shadow->OnCameraUpdate();
    EXPECT_EQ(projectorWrites(), 2);
    EXPECT_EQ(shadow->camera()->GetTransform()->Rotation(), turned);
    engine::Camera* camera = shadow->camera();
    EXPECT_EQ(engine::ShaderGlobals::GetMatrix("shadow_projector"),
              camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    // With the switch off neither update publishes, although the target has moved; the count stays
    // at 2.
    ShadowCamera::mSceneUseShadow = false;
    target->GetTransform()->SetPosition({5, 0, 5});
    shadow->OnCameraUpdate();
    shadow->OnProjectorUpdate();
    EXPECT_EQ(projectorWrites(), 2);
}

TEST_F(ShadowCameraTest, TheShadowSwitchTurnsTheComponentsObjectOnAndOff) {
    create();
    ShadowCamera::mSceneUseShadow = true;
    ShadowCamera::mSceneUseHighMat = true;
    shadow->CheckQuality();
    EXPECT_TRUE(holder->ActiveSelf());
    ShadowCamera::mSceneUseShadow = false;
    shadow->CheckQuality();
    EXPECT_FALSE(holder->ActiveSelf());
    frames(1);
    EXPECT_FALSE(shadow->IsActiveAndEnabled());
    ShadowCamera::mSceneUseShadow = true;
    // The check is called directly, not by the frame loop, so it still runs on the inactive object
    // and can switch it back on.
    shadow->CheckQuality();
    EXPECT_TRUE(holder->ActiveSelf());
}

TEST_F(ShadowCameraTest, SetSceneWithoutMapOrCameraCollectsNothingButStillForces) {
    create();
    // The scene does contain a renderer, so the empty material list below is not merely the result
    // of an empty scene.
    addRenderer("Props", "TA/Scene/Tree");
    ShadowCamera::mSceneUseShadow = true;
    ShadowCamera::mSceneUseHighMat = true;
    shadow->CheckQuality();
    holder->SetActive(false);
    shadow->CheckQuality();  // nothing changed: no forcing, the object stays off
    EXPECT_FALSE(holder->ActiveSelf());
    // Setting a scene applies the switches even when they have not changed, which brings back the
    // object that was turned off by hand.
    shadow->SetScene(&engine::SceneManager::GetActiveScene());
    EXPECT_TRUE(shadow->mShadowMats.empty());
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(shadow->sSceneName, engine::SceneManager::GetActiveScene().Name());
}

// The enable step follows the high-material switch, the quality switch the shadow switch.
TEST_F(ShadowCameraTest, TheEnableStepFollowsTheHighMaterialSwitch) {
    create();
    ShadowCamera::mSceneUseShadow = true;
    ShadowCamera::mSceneUseHighMat = false;
    // Turning the object off and on again runs the enable step. With the high-material switch off,
    // that step deactivates the object once more, so it ends up inactive despite the call, even
    // though shadows are on.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(holder->ActiveSelf());
    ShadowCamera::mSceneUseHighMat = true;
    holder->SetActive(true);
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(projectorWrites(), 2);  // each enable step publishes
}

}  // namespace
}  // namespace tarvix::world
