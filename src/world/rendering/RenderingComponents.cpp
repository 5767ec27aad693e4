#include "world/rendering/RenderingComponents.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "world/rendering/CombineNoBakeMesh.hpp"
#include "world/rendering/DepthModes.hpp"
#include "world/rendering/DepthOfFieldPostEffect.hpp"
#include "world/rendering/ImageEffectMgr.hpp"
#include "world/rendering/PostProcessingBehaviour.hpp"
#include "world/rendering/SceneDescriptors.hpp"
#include "world/rendering/SceneGroupInfo.hpp"
#include "world/rendering/SceneQualityCfg.hpp"
#include "world/rendering/WaterHack.hpp"

namespace tarvix::world {

namespace {

using engine::ComponentRegistry;

void regPostProcessingBehaviour(lua_State* L) {
    using P = PostProcessingBehaviour;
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
    bridge::ClassBinder<SceneQualityCfg>(L, "SceneQualityCfg")
        .field<"mLowSceneInfo", &SceneQualityCfg::mLowSceneInfo>()
        .field<"mHightSceneInfo", &SceneQualityCfg::mHightSceneInfo>()
        .field<"mBattleSceneInfo", &SceneQualityCfg::mBattleSceneInfo>()
        .end();
}

void regSceneQualityInfo(lua_State* L) {
    bridge::ClassBinder<SceneQualityInfo>(L, "SceneQualityInfo")
        .field<"hideList", &SceneQualityInfo::hideList>()
        .field<"showList", &SceneQualityInfo::showList>()
        .constructor<&bridge::construct<SceneQualityInfo>>()
        .end();
}

}  // namespace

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
    bridge::BindCustom::fill("PostProcessingBehaviour", &regPostProcessingBehaviour);
    bridge::BindCustom::fill("SceneQualityCfg", &regSceneQualityCfg);
    bridge::BindCustom::fill("SceneQualityInfo", &regSceneQualityInfo);
}

void ResetRenderingForTests() { PostProcessingBehaviour::KeepDepth = false; }

}  // namespace tarvix::world
