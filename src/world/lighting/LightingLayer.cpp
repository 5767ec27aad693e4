/*
 * Connects the lighting components to the engine and to Lua. RegisterLighting enters each
 * component type in the engine's registry, then hands five binder functions to the bridge under
 * their class names. Each of those functions receives a Lua state and describes one class to it as
 * a chain of methods and fields. Being registered and being visible to scripts are separate steps:
 * a new component needs the first, and the second only if scripts must reach its members.
 */
#include "world/lighting/LightingLayer.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "world/lighting/BoxProjectReflect.hpp"
#include "world/lighting/ExponentialHeightFogCtrl.hpp"
#include "world/lighting/LensFare.hpp"
#include "world/lighting/SceneLightingParam.hpp"
#include "world/lighting/SetGlobalSH9.hpp"
#include "world/lighting/SetHitData.hpp"
#include "world/lighting/SetLightDataCartoonForDevelop.hpp"
#include "world/lighting/ShaderManager.hpp"
#include "world/lighting/SkyCtrl.hpp"
#include "world/lighting/WeatherPreview.hpp"

namespace tarvix::world {

namespace {

using bridge::ClassBinder;

// Each entry pairs a script name with a member pointer checked by the compiler. Renaming a C++
// member therefore only requires changing the pointer; changing the string breaks scripts that use
// the old name.
void regSkyCtrl(lua_State* L) {
    ClassBinder<SkyCtrl>(L, "SkyCtrl")
        .method<"StartRender", &SkyCtrl::StartRender>()
        .method<"StopRender", &SkyCtrl::StopRender>()
        .method<"UpdateSky", &SkyCtrl::UpdateSky>()
        .method<"TweenWeather", &SkyCtrl::TweenWeather>()
        .method<"StopTweenWeather", &SkyCtrl::StopTweenWeather>()
        .field<"mr", &SkyCtrl::mr>()
        .field<"datas", &SkyCtrl::datas>()
        .field<"t", &SkyCtrl::t>()
        .field<"pre_t", &SkyCtrl::pre_t>()
        .field<"fade", &SkyCtrl::fade>()
        .field<"sh9Ctrl", &SkyCtrl::sh9Ctrl>()
        .field<"fog", &SkyCtrl::fog>()
        .field<"lensflare", &SkyCtrl::lensflare>()
        .field<"mainLight", &SkyCtrl::mainLight>()
        .field<"fxmat", &SkyCtrl::fxmat>()
        .field<"water", &SkyCtrl::water>()
        .end();
}

// Setting a field here does not redraw anything. Scripts change the fields, then call Render to
// draw at once, or StartRender to have the next Update draw. The startRender flag itself is not
// bound, so these methods are the way to it.
void regLensFare(lua_State* L) {
    ClassBinder<LensFare>(L, "LensFare")
        .method<"StartRender", &LensFare::StartRender>()
        .method<"StopRender", &LensFare::StopRender>()
        .method<"Render", &LensFare::Render>()
        .method<"DoRender", &LensFare::DoRender>()
        .field<"sun", &LensFare::sun>()
        .field<"sunTexure", &LensFare::sunTexure>()
        .field<"sunCount", &LensFare::sunCount>()
        .field<"sunRange", &LensFare::sunRange>()
        .field<"indexs", &LensFare::indexs>()
        .field<"color", &LensFare::color>()
        .field<"sun_radius", &LensFare::sun_radius>()
        .field<"occludieMark", &LensFare::occludieMark>()
        .field<"enbaleReplayShader", &LensFare::enbaleReplayShader>()
        .field<"sunLayer", &LensFare::sunLayer>()
        .field<"develop", &LensFare::develop>()
        .field<"_Alpha", &LensFare::_Alpha>()
        .field<"shader", &LensFare::shader>()
        .field<"shaderAvg", &LensFare::shaderAvg>()
        .field<"shaderSpr", &LensFare::shaderSpr>()
        .field<"rt", &LensFare::rt>()
        .field<"rt1x1", &LensFare::rt1x1>()
        .field<"length", &LensFare::length>()
        .end();
}

// DoRender reads these fields at every publish, so a script's change shows up with the next one
// and needs no extra call. The flags startRender, bEnable and bRealEnable are not bound; scripts
// steer the first through StartRender and StopRender, and Render sets bRealEnable.
void regExponentialHeightFogCtrl(lua_State* L) {
    using F = ExponentialHeightFogCtrl;
    ClassBinder<F>(L, "ExponentialHeightFogCtrl")
        .method<"StartRender", &F::StartRender>()
        .method<"StopRender", &F::StopRender>()
        .method<"Render", &F::Render>()
        .method<"DoRender", &F::DoRender>()
        .field<"fog01", &F::fog01>()
        .field<"fogDensity", &F::fogDensity>()
        .field<"fogHeightFalloff", &F::fogHeightFalloff>()
        .field<"fogHeight", &F::fogHeight>()
        .field<"fogInscatteringColor", &F::fogInscatteringColor>()
        .field<"farColor", &F::farColor>()
        .field<"farColorCtrl", &F::farColorCtrl>()
        .field<"fog02", &F::fog02>()
        .field<"fogDensity2", &F::fogDensity2>()
        .field<"fogHeightFalloff2", &F::fogHeightFalloff2>()
        .field<"fogHeight2", &F::fogHeight2>()
        .field<"fogInscatteringColor2Top", &F::fogInscatteringColor2Top>()
        .field<"fogInscatteringColor2", &F::fogInscatteringColor2>()
        .field<"fogBaseColorCtrl", &F::fogBaseColorCtrl>()
        .field<"fogMaxOpacity", &F::fogMaxOpacity>()
        .field<"startDistance", &F::startDistance>()
        .field<"dirLight", &F::dirLight>()
        .field<"directionalInscatteringExponent", &F::directionalInscatteringExponent>()
        .field<"directionalInscatteringStartDistance", &F::directionalInscatteringStartDistance>()
        .field<"directionalInscatteringColor", &F::directionalInscatteringColor>()
        .field<"directionalInscatteringIntensity", &F::directionalInscatteringIntensity>()
        .end();
}

// Lua names are case sensitive, so the strings repeat the members' spelling exactly, with leading
// underscores and mixed capitals. Unlike the sky, flare and fog scripts' names, several of these
// start with an underscore or a capital letter, which is easily mistyped in a script.
void regSetGlobalSH9(lua_State* L) {
    using S = SetGlobalSH9;
    ClassBinder<S>(L, "SetGlobalSH9")
        .method<"StartRender", &S::StartRender>()
        .method<"StopRender", &S::StopRender>()
        .method<"Render", &S::Render>()
        .field<"data", &S::data>()
        .field<"GlobalTotalColor", &S::GlobalTotalColor>()
        .field<"GlobalHeightEffectPower", &S::GlobalHeightEffectPower>()
        .field<"GlobalIntensityColor", &S::GlobalIntensityColor>()
        .field<"virtualDirectLightColor0", &S::virtualDirectLightColor0>()
        .field<"virtualDirectLightColor0Intensity", &S::virtualDirectLightColor0Intensity>()
        .field<"VirtualDirectLight0", &S::VirtualDirectLight0>()
        .field<"_DifSC", &S::_DifSC>()
        .field<"_BackColor", &S::_BackColor>()
        .field<"sss_scatter0", &S::sss_scatter0>()
        .field<"_CullSepe", &S::_CullSepe>()
        .field<"virtualSceneDirectLightColor0", &S::virtualSceneDirectLightColor0>()
        .field<"VirtualSceneDirectLight0", &S::VirtualSceneDirectLight0>()
        .field<"virtualSceneDirectLightColor0Intensity", &S::virtualSceneDirectLightColor0Intensity>()
        .field<"_GlobalEmissionPower", &S::_GlobalEmissionPower>()
        .end();
}

// Binds data only: scripts can read and write the two fields but get no methods of this class.
void regSetHitData(lua_State* L) {
    ClassBinder<SetHitData>(L, "SetHitData")
        .field<"radius", &SetHitData::radius>()
        .field<"index", &SetHitData::index>()
        .end();
}

}  // namespace

// Takes no Lua state; the binder functions are passed on as pointers and get their state as an
// argument when called.
void RegisterLighting() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SkyCtrl>();
    ComponentRegistry::Register<LensFare>();
    ComponentRegistry::Register<ExponentialHeightFogCtrl>();
    // Registered without a binder below, as are the other types that have no fill call.
    ComponentRegistry::Register<FogCtrl>();
    ComponentRegistry::Register<SetGlobalSH9>();
    ComponentRegistry::Register<SetHitData>();
    ComponentRegistry::Register<SetLightDataCartoonForDevelop>();
    ComponentRegistry::Register<ShaderManager>();
    ComponentRegistry::Register<Grass>();
    ComponentRegistry::Register<GrasslNormalDir>();
    ComponentRegistry::Register<SceneLightingParam>();
    ComponentRegistry::Register<WeatherPreview>();
    ComponentRegistry::Register<BoxProjectReflectMaker>();
    ComponentRegistry::Register<BoxProjectReflect>();
    ComponentRegistry::Register<SetBoxProjectReflectData>();
    ComponentRegistry::Register<RenderCubeMap>();
    // The slot name here and the class name inside the binder function are separate strings. They
    // match for all five classes and should be changed together.
    bridge::BindCustom::fill("SkyCtrl", &regSkyCtrl);
    bridge::BindCustom::fill("LensFare", &regLensFare);
    bridge::BindCustom::fill("ExponentialHeightFogCtrl", &regExponentialHeightFogCtrl);
    bridge::BindCustom::fill("SetGlobalSH9", &regSetGlobalSH9);
    bridge::BindCustom::fill("SetHitData", &regSetHitData);
}

// These statics belong to the process, not to a scene, so one test's values would carry over into
// the next. The weather part resets only the stored vector and publishes nothing to the shaders.
void ResetLightingForTests() {
    SceneLightingParam::ResetForTests();
    ShaderManager::ResetForTests();
}

}  // namespace tarvix::world
