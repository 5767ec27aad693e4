/*
 * Makes the rendering components known to the engine and describes some of them to Lua.
 * RegisterRenderingComponents is the entry point: it registers the component types, then hands
 * BindCustom one binder function per script-visible class. Each binder takes a Lua state and lists
 * the members scripts may reach under their script names. ResetRenderingForTests puts static state
 * back between tests.
 */
#include "world/rendering/RenderingComponents.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "world/rendering/CombineNoBakeMesh.hpp"
#include "world/rendering/DepthModes.hpp"
#include "world/rendering/DepthOfFieldPostEffect.hpp"
#include "world/rendering/GenerateDepthTexture2.hpp"
#include "world/rendering/ImageEffectMgr.hpp"
#include "world/rendering/PlanarReflection.hpp"
#include "world/rendering/PostProcessingBehaviour.hpp"
#include "world/rendering/SceneDescriptors.hpp"
#include "world/rendering/SceneGroupInfo.hpp"
#include "world/rendering/SceneQualityCfg.hpp"
#include "world/rendering/ShadowCamera.hpp"
#include "world/rendering/ShadowMap.hpp"
#include "world/rendering/WaterHack.hpp"

namespace tarvix::world {

namespace {

using engine::ComponentRegistry;

// ShadowCamera::RemoveLoadObj is called with an object here and with a name below. Separate
// functions give the binder one unambiguous address for each form, and both are bound under the
// single script name "RemoveLoadObj".
void removeLoadObject(engine::GameObject* obj) { ShadowCamera::RemoveLoadObj(obj); }
void removeLoadName(const std::string& name) { ShadowCamera::RemoveLoadObj(name); }
// The same split for CheckActorShadowMat, whose actor may be given as a game object or as a
// transform. The three flags pass through in the same order.
void actorFromObject(engine::GameObject* actor, bool bHigh, bool bShadow, bool bSwingBone) {
    ShadowCamera::CheckActorShadowMat(actor, bHigh, bShadow, bSwingBone);
}
void actorFromTransform(engine::Transform* actor, bool bHigh, bool bShadow, bool bSwingBone) {
    ShadowCamera::CheckActorShadowMat(actor, bHigh, bShadow, bSwingBone);
}

void regShadowCamera(lua_State* L) {
    using S = ShadowCamera;
    // The member kind decides the binder call: `method` for calls on an instance, `staticMethod`
    // for calls without one. "camera" is given a getter and no setter, so scripts can read but not
    // assign it through this property.
    bridge::ClassBinder<S>(L, "ShadowCamera")
        .method<"Push", &S::Push>()
        .method<"Pop", &S::Pop>()
        .method<"CreateShadowCamera", &S::CreateShadowCamera>()
        .method<"CheckQuality", &S::CheckQuality>()
        .method<"SetCamera", &S::SetCamera>()
        .method<"SetScene", &S::SetScene>()
        .method<"UpdateOnce", &S::UpdateOnce>()
        .method<"OnProjectorUpdate", &S::OnProjectorUpdate>()
        .method<"OnCameraUpdate", &S::OnCameraUpdate>()
        .method<"OnWaitingUpdate", &S::OnWaitingUpdate>()
        .staticMethod<"CheckCommonQuality", &S::CheckCommonQuality>()
        .staticMethod<"AddFilterObj", &S::AddFilterObj>()
        .staticMethod<"RemoveFilterObj", &S::RemoveFilterObj>()
        .staticMethod<"CheckActorShadowMat", &actorFromTransform, &actorFromObject>()
        .staticMethod<"AddLoadObject", &S::AddLoadObject>()
        .staticMethod<"RemoveLoadObj", &removeLoadObject, &removeLoadName>()
        .field<"mSceneUseHighMat", &S::mSceneUseHighMat>()
        .field<"mSceneUseShadow", &S::mSceneUseShadow>()
        .field<"followTarget", &S::followTarget>()
        .property<"camera", &S::camera>()
        .end();
}

void regMirrorReflectionEx(lua_State* L) {
    using M = MirrorReflectionEx;
    // Most of these members are inherited from PlanarReflection, so renaming one there breaks this
    // list at compile time, while the quoted script names must be kept by hand. Scripts set
    // CurrentCamera here to choose the camera that OnWillRenderObject reflects for.
    bridge::ClassBinder<M>(L, "MirrorReflectionEx")
        .field<"reflectionMask", &M::reflectionMask>()
        .field<"clearColor", &M::clearColor>()
        .field<"reflectSkybox", &M::reflectSkybox>()
        .field<"m_DisablePixelLights", &M::m_DisablePixelLights>()
        .field<"UpdateSceneView", &M::UpdateSceneView>()
        .field<"clipPlaneOffset", &M::clipPlaneOffset>()
        .field<"CurrentCamera", &M::CurrentCamera>()
        .method<"RenderHelpCameras", &M::RenderHelpCameras>()
        .method<"setMaterial", &M::setMaterial>()
        .method<"WaterTileBeingRendered", &M::WaterTileBeingRendered>()
        .method<"OnWillRenderObject", &M::OnWillRenderObject>()
        .method<"LateUpdate", &M::LateUpdate>()
        .end();
}

void regPostProcessingBehaviour(lua_State* L) {
    using P = PostProcessingBehaviour;
    // KeepDepth is a static member, so setting it through any one behaviour changes it for all
    // cameras. The four toggles are bound as getter and setter pairs because their values live in
    // the profile, which may be null; the accessors handle that case.
    bridge::ClassBinder<P>(L, "PostProcessingBehaviour")
        .field<"profile", &P::profile>()
        .field<"jitteredMatrixFunc", &P::jitteredMatrixFunc>()
        .field<"KeepDepth", &P::KeepDepth>()
        .method<"ResetTemporalEffects", &P::ResetTemporalEffects>()
        .property<"BoomEnabled", &P::BoomEnabled, &P::SetBoomEnabled>()
        .property<"DepthOfFieldEnabled", &P::DepthOfFieldEnabled, &P::SetDepthOfFieldEnabled>()
        .property<"ColorGradingEnabled", &P::ColorGradingEnabled, &P::SetColorGradingEnabled>()
        .property<"VignetteEnabled", &P::VignetteEnabled, &P::SetVignetteEnabled>()
        .end();
}

void regSceneQualityCfg(lua_State* L) {
    // The three members are the scene's settings for low quality, high quality and battle.
    // "mHightSceneInfo" is spelled this way in both the class and the script name, so correcting
    // one side alone would break callers.
    bridge::ClassBinder<SceneQualityCfg>(L, "SceneQualityCfg")
        .field<"mLowSceneInfo", &SceneQualityCfg::mLowSceneInfo>()
        .field<"mHightSceneInfo", &SceneQualityCfg::mHightSceneInfo>()
        .field<"mBattleSceneInfo", &SceneQualityCfg::mBattleSceneInfo>()
        .end();
}

void regSceneQualityInfo(lua_State* L) {
    // This binder also offers a constructor, so scripts can build an info object themselves. The
    // other binders here offer none.
    bridge::ClassBinder<SceneQualityInfo>(L, "SceneQualityInfo")
        .field<"hideList", &SceneQualityInfo::hideList>()
        .field<"showList", &SceneQualityInfo::showList>()
        .constructor<&bridge::construct<SceneQualityInfo>>()
        .end();
}

}  // namespace

// Components and script classes are separate lists: a type such as MirrorReflection is registered
// as a component but gets no binder here, while SceneQualityInfo gets a binder without being
// registered as a component. A new script-visible component needs an entry in both.
void RegisterRenderingComponents() {
    ComponentRegistry::Register<CombineNoBakeMesh>();
    ComponentRegistry::Register<SceneGroupInfo>();
    ComponentRegistry::Register<SceneQualityCfg>();
    ComponentRegistry::Register<WaterHack>();
    ComponentRegistry::Register<MapInfo>();
    ComponentRegistry::Register<ObjectMaterialDesc>();
    ComponentRegistry::Register<TerrainMaterialDesc>();
    ComponentRegistry::Register<SceneGridInfo>();
    ComponentRegistry::Register<ImageEffectMgr>();
    ComponentRegistry::Register<DepthOfFieldPostEffect>();
    ComponentRegistry::Register<DepthTextureType>();
    ComponentRegistry::Register<CameraDepth>();
    ComponentRegistry::Register<PostProcessingBehaviour>();
    ComponentRegistry::Register<ShadowCamera>();
    ComponentRegistry::Register<MirrorReflectionEx>();
    ComponentRegistry::Register<MirrorReflection>();
    ComponentRegistry::Register<ShadowMap>();
    ComponentRegistry::Register<GenerateDepthTexture2>();
    // Each name repeats the one given to the ClassBinder inside the function, so change the two
    // together.
    bridge::BindCustom::fill("MirrorReflectionEx", &regMirrorReflectionEx);
    bridge::BindCustom::fill("ShadowCamera", &regShadowCamera);
    bridge::BindCustom::fill("PostProcessingBehaviour", &regPostProcessingBehaviour);
    bridge::BindCustom::fill("SceneQualityCfg", &regSceneQualityCfg);
    bridge::BindCustom::fill("SceneQualityInfo", &regSceneQualityInfo);
}

// Covers static state alone: component registrations, binders and the fields of live components
// stay as they are. A new static in these classes needs resetting here too, or its value carries
// over from one test to the next.
void ResetRenderingForTests() {
    ShadowCamera::ResetStatics();
    PostProcessingBehaviour::KeepDepth = false;
}

}  // namespace tarvix::world
