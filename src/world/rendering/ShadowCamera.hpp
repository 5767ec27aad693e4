// ShadowCamera: the characters' shadow camera, the two process-wide quality switches and the
// material quality swap of the scene and of loaded objects.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "world/rendering/MaterialGroups.hpp"

namespace tarvix::world {

// Scripts add it to a scene object, call SetCamera with the scene camera, then CreateShadowCamera,
// SetScene after each scene load, and set followTarget or use Push/Pop. The shadow camera sits on the
// component's own object, so switching the camera's object on or off switches the component too.
// The switches take effect on CheckQuality, CheckCommonQuality or SetScene. Main thread only.
class ShadowCamera final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ShadowCamera)

public:
    ShadowCamera() = default;

    // --- the shadow camera ---
    // Ignores null; else keeps the scene camera and turns an existing shadow camera to (50, yaw + 135, 0).
    void SetCamera(engine::Camera* cameraObj);
    // Builds the camera, its texture and the fade object; fails with an invalid operation before
    // SetCamera.
    void CreateShadowCamera();
    // Saves the follow target and the culling mask, then uses the given ones; fails with an invalid
    // operation before CreateShadowCamera.
    void Push(engine::Transform* target, int32_t camCullingMask);
    // Restores the last saved pair; nothing when none is saved.
    void Pop();
    // Applies the switches to this instance without forcing.
    void CheckQuality();
    // Collects the receivers of the scene's roots named "Map" or "Camera", then applies the switches
    // with forcing.
    void SetScene(const engine::Scene* scene);
    // The frame step: OnWaitingUpdate, then OnCameraUpdate while the own object is active in itself.
    void UpdateOnce();
    // Follows the target when it or the scene camera's rotation moved, republishing the projector.
    void OnCameraUpdate();
    // Publishes "shadow_projector" (projection times world-to-camera) while shadows are on.
    void OnProjectorUpdate();
    // Applies at most s_LoadPF queued groups of loaded objects with this instance's applied switch.
    void OnWaitingUpdate();
    // Activates the active scene's first root "Effect" and the "Effect" child of the main camera.
    void OnQualityChangedSceneEffect();
    engine::Camera* camera() const { return mCamera.get(); }
    // The completion of the cast shader's load: a shader becomes the replacement for "RenderType"; a
    // null first asset is logged; no assets, or no scene camera, change nothing.
    void OnCastShaderLoaded(const std::vector<core::Ref<engine::EngineObject>>* assets);

    // --- the material quality swap (process-wide) ---
    static void AddFilterObj(const std::string& sPath);
    static void RemoveFilterObj(const std::string& sPath);
    // Collects a loaded object's receivers into its name's table and queue (null is ignored).
    static void AddLoadObject(engine::GameObject* obj);
    static void RemoveLoadObj(engine::GameObject* obj);
    static void RemoveLoadObj(const std::string& name);
    // "SHADOW_ON" follows mSceneUseShadow; every loaded table gets mSceneUseHighMat's shaders.
    static void CheckCommonQuality();
    // Raises or lowers the character materials below the actor, shows its "shadow" child and turns its
    // swing bones on or off (null is ignored).
    static void CheckActorShadowMat(engine::GameObject* actor, bool bHigh, bool bShadow, bool bSwingBone);
    static void CheckActorShadowMat(engine::Transform* actor, bool bHigh, bool bShadow, bool bSwingBone);
    // Every static back to its start value (tests).
    static void ResetStatics();

    static inline bool mSceneUseHighMat = false;  // high-quality materials; receivers get the shadow
    static inline bool mSceneUseShadow = false;   // character shadows; drives "SHADOW_ON"
    static inline const core::Color color1{219 / 255.0f, 199 / 255.0f, 180 / 255.0f, 1};  // low light 1
    static inline const core::Color color2{194 / 255.0f, 201 / 255.0f, 232 / 255.0f, 1};  // low light 2
    static inline const core::Vector4 direction1{-1, 0.3f, 3.5f, 0};                      // low light 1
    static inline const core::Vector4 direction2{0.35f, 0.15f, -0.5f, 0};                 // low light 2
    static inline std::vector<std::pair<std::string, MaterialTable>> mSubShadowMats;      // by object name
    static inline std::list<std::pair<std::string, HolderQueue>> mWaitingShadowMats;      // by object name
    static inline std::vector<std::string> mFilterObjs;  // path fragments never collected
    static inline const std::string CharBRDFDiffuseTexPropName = "sam_diffuse";

    std::vector<core::Ref<engine::Transform>> mTargetStack;           // follow targets saved by Push
    std::vector<int32_t> mCamCullingMaskStack;                        // culling masks saved by Push
    float mShadowStrength = 0.27f;                                    // "_ShadowStrength" of receivers
    int32_t s_LoadPF = 10;                                            // queued groups applied a frame at most
    core::Ref<engine::Transform> mCachedTransform;                    // own transform, set at creation
    core::Vector3 mCachedPosition;                                    // follow position last seen
    core::Quaternion mCachedRotation = core::Quaternion::Identity();  // scene-camera rotation last seen
    core::Ref<engine::Camera> mCamera;                                // null until CreateShadowCamera
    core::Ref<engine::Camera> mSceneCamera;                           // given by SetCamera
    core::Ref<engine::GameObject> mShadowFadeObj;                     // the instantiated fade object
    core::Ref<engine::Texture> mShadowFadeTexture;                    // its 2-D texture, or null
    core::Ref<engine::Transform> followTarget;                        // whose shadow area is drawn
    bool mSelfSceneUseHighMat = false;     // high-material switch last applied here
    bool mSelfSceneUseShadow = false;      // shadow switch last applied here
    core::Ref<engine::RenderTexture> rt;   // the shadow texture
    MaterialTable mShadowMats;             // the scene table
    std::string sSceneName;                // last scene given to SetScene
    std::vector<std::string> _removeList;  // scratch list of OnWaitingUpdate

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateOnce(); }
    void OnDestroy() override;

private:
    void OnQualityChangedShadow(bool bIsForce);
    // Gives the group's materials their wanted shader; at high quality with a shadow camera, receivers
    // also get the shadow textures and strength.
    void OnQualityChangeReplaceSceneMaterial(ReplaceMaterial& rm, bool isHigh);
    static void OnQualityChangeReplaceLocalMaterial(ReplaceMaterial& rm, bool isHigh);
    void TurnToSceneCamera();
    void LoadReplacementShader();
    void MakeFadeObject();
    void SetCameraObjectActive(bool active);
};

}  // namespace tarvix::world
