/*
 * Connects the effect components to the engine and to Lua. RegisterEffectScripting registers the
 * component types first, then supplies binders for the two that have a class binding here, and
 * finally adds the visibility functions to the Export2Lua table through a callback that receives
 * its binder.
 */
#include "world/effects/EffectScripting.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "world/effects/AutoMove.hpp"
#include "world/effects/EffectAnimaControl.hpp"
#include "world/effects/EffectVisibility.hpp"
#include "world/effects/FullscreenImageScaler.hpp"
#include "world/effects/LightningChain.hpp"
#include "world/effects/LineLinker.hpp"
#include "world/effects/MeshScaleVisible.hpp"
#include "world/effects/ParticleSystemDev.hpp"
#include "world/effects/ParticleSystemReplay.hpp"
#include "world/effects/TulvoRadialBlur.hpp"
#include "world/effects/TulvoRadialBlurControl.hpp"

namespace tarvix::world {

namespace {

// _speed is the bare field, whereas Speed goes through SetSpeed, which also rescales the particle
// systems and animations. Scripts that want a visible change use Speed.
void regParticleSystemDev(lua_State* L) {
    bridge::ClassBinder<ParticleSystemDev>(L, "ParticleSystemDev")
        .field<"_speed", &ParticleSystemDev::_speed>()
        .property<"Speed", &ParticleSystemDev::Speed, &ParticleSystemDev::SetSpeed>()
        .end();
}

void regFullscreenImageScaler(lua_State* L) {
    bridge::ClassBinder<FullscreenImageScaler>(L, "FullscreenImageScaler").end();
}

// Both functions are static and take the model object as their first argument, so scripts need no
// instance.
void addVisibilityMembers(script_api::Export2LuaBinder& cls) {
    cls.staticMethod<"InitActorEffectVisible", &EffectVisibility::InitActorEffectVisible>();
    cls.staticMethod<"ProcessEffectVisible", &EffectVisibility::ProcessEffectVisible>();
}

// The fold over the comma operator registers the types from left to right, in the order of the
// list. A new effect component only has to be added to that list to be registered.
template <class... T>
void registerComponents() {
    (engine::ComponentRegistry::Register<T>(), ...);
}

}  // namespace

void RegisterEffectScripting() {
    registerComponents<ParticleSystemDev, ParticleSystemReplay, EffectAnimaControl, EffectAnimaControlEx,
                       LightningChain, LineLinker, AutoMove, FullscreenImageScaler, MeshScaleVisible,
                       TulvoRadialBlur, TulvoRadialBlurControl>();
    bridge::BindCustom::fill("ParticleSystemDev", &regParticleSystemDev);
    bridge::BindCustom::fill("FullscreenImageScaler", &regFullscreenImageScaler);
    script_api::Export2Lua::addMembers(&addVisibilityMembers);
}

}  // namespace tarvix::world
