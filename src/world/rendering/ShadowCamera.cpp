// ShadowCamera: the shadow camera, its follow and stack steps and its lifecycle.
#include "world/rendering/ShadowCamera.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/uikit/RawImage.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ShadowCamera, "ShadowCamera", engine::ScriptBehaviour)

namespace {

constexpr const char* kCastShader = "CharacterShadowCast";
// Bit 9 alone, so the mask is 512 and a newly created shadow camera draws just layer 9 until Push
// sets another mask.
constexpr int32_t kShadowLayerMask = 1 << 9;

// Also throws when the camera was created but has since been destroyed. Push calls it first, so a
// failed Push leaves both stacks and the follow target unchanged.
void RequireCamera(const engine::Camera* camera, const char* operation) {
    if (!engine::EngineObject::IsAlive(camera)) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              std::string("ShadowCamera.") + operation + ": CreateShadowCamera has not run");
    }
}

}  // namespace

void ShadowCamera::SetCamera(engine::Camera* cameraObj) {
    if (!engine::EngineObject::IsAlive(cameraObj)) return;
    mSceneCamera = cameraObj;
    // Before CreateShadowCamera there is nothing to turn; that method makes the turn itself once
    // its camera exists.
    if (engine::EngineObject::IsAlive(mCamera.get())) TurnToSceneCamera();
}

// Uses both cameras without a check, so callers must know that both exist. The pitch is fixed and
// just the yaw follows the scene camera: a scene yaw of 30 gives (50, 165, 0).
void ShadowCamera::TurnToSceneCamera() {
    float yaw = mSceneCamera->GetTransform()->EulerAngles().y;
    mCamera->GetTransform()->SetEulerAngles({50, yaw + 135, 0});
}

void ShadowCamera::CreateShadowCamera() {
    if (!engine::EngineObject::IsAlive(mSceneCamera.get())) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "ShadowCamera.CreateShadowCamera: SetCamera has not been given a camera");
    }
    // The texture is made once and kept for as long as the component lives; OnDestroy gives it
    // back. RGB565 takes two bytes per pixel, so 1024 by 1024 pixels need 2 MiB.
    if (!rt) {
        rt = engine::RenderTexture::GetTemporary(1024, 1024, 0, engine::RenderTextureFormat::RGB565);
        rt->SetUseMipMap(false);
        rt->SetAutoGenerateMips(false);
        rt->SetName("ShadowCameraTexture");
    }
    core::Ref<engine::Camera> shadow = GetGameObject()->AddComponent<engine::Camera>();
    // Must be set before the two helpers below run: TurnToSceneCamera uses the member, and
    // OnCastShaderLoaded drops a shader that arrives while there is no live camera.
    mCamera = shadow;
    TurnToSceneCamera();
    shadow->SetOrthographic(true);
    shadow->SetOrthographicSize(17);
    // The near plane is negative because OnCameraUpdate puts the camera right on the follow
    // target; the range from -20 to 20 covers what lies behind that point as well as in front of
    // it.
    shadow->SetNearClipPlane(-20);
    shadow->SetFarClipPlane(20);
    shadow->SetDepth(-2);
    shadow->SetClearFlags(engine::CameraClearFlags::SolidColor);
    shadow->SetBackgroundColor({0, 0, 0, 0});
    shadow->SetCullingMask(kShadowLayerMask);
    shadow->SetTargetTexture(rt);
    shadow->SetAllowHDR(false);
    shadow->SetAllowMSAA(false);
    LoadReplacementShader();
    mCachedTransform = GetTransform();
    MakeFadeObject();
}

void ShadowCamera::LoadReplacementShader() {
    auto* manager =
        shell::AppFacade::Instance().GetManager<resources::ResourceManager>(shell::ManagerName::Resource);
    if (!manager) return;
    // The captured reference keeps this component in memory until the load completes, even if it
    // is destroyed meanwhile. OnDestroy clears mSceneCamera, so a late completion returns early.
    core::Ref<ShadowCamera> self(this);
    manager->LoadShaderEx(
        "Props/Shader", kCastShader,
        [self](const resources::ResourceManager::Assets* assets) { self->OnCastShaderLoaded(assets); });
}

void ShadowCamera::OnCastShaderLoaded(const std::vector<core::Ref<engine::EngineObject>>* assets) {
    if (!assets || assets->empty() || !engine::EngineObject::IsAlive(mSceneCamera.get()) ||
        !engine::EngineObject::IsAlive(mCamera.get()))
        return;
    // A first asset that exists but is not a shader matches neither branch and is ignored without
    // a log entry.
    if (auto* shader = dynamic_cast<engine::Shader*>(assets->front().get())) {
        mCamera->SetReplacementShader(core::Ref<engine::Shader>(shader), "RenderType");
    } else if (!assets->front()) {
        engine::EngineLog::LogError(std::string("can find shader on ShadowCamera , shader path = ") +
                                    kCastShader);
    }
}

void ShadowCamera::MakeFadeObject() {
    shell::GameManager* game = shell::GameManager::Instance();
    core::Var found =
        game ? game->GetLuaPrefab("Props/Prefabs/Character/_Common/ShadowFade.prefab", "ShadowFade")
             : core::Var();
    auto* fadeTemplate = dynamic_cast<engine::GameObject*>(found.AsObject());
    // Without a game manager or a live prefab the fade members stay as they were, and
    // CreateShadowCamera still succeeds.
    if (!engine::EngineObject::IsAlive(fadeTemplate)) return;
    mShadowFadeObj = engine::EngineObject::Instantiate(*fadeTemplate);
    auto* image = mShadowFadeObj->GetComponentInChildren<uikit::RawImage>(true);
    engine::Texture* texture = image ? image->GetTexture() : nullptr;
    // A texture of another kind counts as none. The scene material pass later hands this member to
    // receivers as "_ShadowFade".
    mShadowFadeTexture = dynamic_cast<engine::Texture2D*>(texture) ? texture : nullptr;
}

// Both stacks grow by one entry per call, which lets calls nest: from target A with mask 512,
// Push(B, 1024) and Push(C, 2048), the first Pop returns to B with 1024 and the second to A with
// 512. A null target is accepted and pauses following, as OnCameraUpdate returns without one.
void ShadowCamera::Push(engine::Transform* target, int32_t camCullingMask) {
    RequireCamera(mCamera.get(), "Push");
    mTargetStack.push_back(followTarget);
    followTarget = target;
    mCamCullingMaskStack.push_back(mCamera->CullingMask());
    mCamera->SetCullingMask(camCullingMask);
}

void ShadowCamera::Pop() {
    if (mTargetStack.empty()) return;
    followTarget = mTargetStack.back();
    mTargetStack.pop_back();
    // The mask is dropped even when the camera is gone, so that the two stacks keep the same
    // depth.
    if (!mCamCullingMaskStack.empty()) {
        if (engine::EngineObject::IsAlive(mCamera.get()))
            mCamera->SetCullingMask(mCamCullingMaskStack.back());
        mCamCullingMaskStack.pop_back();
    }
}

void ShadowCamera::UpdateOnce() {
    // Runs before and outside the active check, so a direct call on an inactive object still works
    // through the queued materials.
    OnWaitingUpdate();
    if (GetGameObject()->ActiveSelf()) OnCameraUpdate();
}

void ShadowCamera::OnCameraUpdate() {
    if (!mSceneUseShadow || !engine::EngineObject::IsAlive(followTarget.get()) ||
        !engine::EngineObject::IsAlive(mCamera.get()) || !engine::EngineObject::IsAlive(mSceneCamera.get()))
        return;
    core::Vector3 position = followTarget->Position();
    core::Quaternion rotation = mSceneCamera->GetTransform()->Rotation();
    // Exact comparison with the last values seen, so a still target under a still scene camera
    // costs no matrix upload. The rotation only triggers the republishing here; the shadow
    // camera's own angles are set in TurnToSceneCamera.
    if (position == mCachedPosition && rotation == mCachedRotation) return;
    mCachedPosition = position;
    mCachedRotation = rotation;
    // The shadow camera sits on this object and moves with it. The matrix has to be published
    // after the move, or shaders would project from the previous position.
    GetTransform()->SetPosition(position);
    OnProjectorUpdate();
}

void ShadowCamera::OnProjectorUpdate() {
    if (!mSceneUseShadow || !engine::EngineObject::IsAlive(mCamera.get())) return;
    engine::ShaderGlobals::SetMatrix("shadow_projector",
                                     mCamera->ProjectionMatrix() * mCamera->WorldToCameraMatrix());
}

void ShadowCamera::OnQualityChangedSceneEffect() {
    for (const core::Ref<engine::GameObject>& root :
         engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->Name() != "Effect") continue;
        root->SetActive(true);
        break;
    }
    engine::Camera* main = engine::Camera::Main();
    // With no main camera the loop ends at once. Only direct children are searched, and the first
    // match ends the search.
    for (int32_t i = 0; main && i < main->GetTransform()->ChildCount(); ++i) {
        engine::GameObject* child = main->GetTransform()->GetChild(i)->GetGameObject();
        if (child->Name() != "Effect") continue;
        child->SetActive(true);
        break;
    }
}

// Does nothing until CreateShadowCamera has run, so an earlier OnEnable leaves the object's state
// alone.
void ShadowCamera::SetCameraObjectActive(bool active) {
    if (engine::EngineObject::IsAlive(mCamera.get())) mCamera->GetGameObject()->SetActive(active);
}

void ShadowCamera::OnEnable() {
    if (engine::EngineObject::IsAlive(mShadowFadeObj.get())) mShadowFadeObj->SetActive(true);
    SetCameraObjectActive(mSceneUseHighMat);
    // Needed besides the frame step, because OnCameraUpdate publishes nothing while the target and
    // the scene camera's rotation are unchanged.
    OnProjectorUpdate();
}

void ShadowCamera::OnDisable() {
    if (engine::EngineObject::IsAlive(mShadowFadeObj.get())) mShadowFadeObj->SetActive(false);
    SetCameraObjectActive(false);
}

void ShadowCamera::OnDestroy() {
    mSceneCamera = nullptr;
    engine::RenderTexture::ReleaseTemporary(rt.get());
    rt = nullptr;
    if (mShadowFadeObj) engine::EngineObject::Destroy(mShadowFadeObj.get());
    mShadowFadeObj = nullptr;
    mShadowFadeTexture = nullptr;
}

}  // namespace tarvix::world
