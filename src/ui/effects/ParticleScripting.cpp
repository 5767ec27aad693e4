// ParticleScripting: UIParticle's and UIParticleMask's members in declaration order, and the facade's
// forwarder.
#include "ui/effects/ParticleScripting.hpp"

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "ui/effects/UIParticle.hpp"
#include "ui/effects/UIParticleMask.hpp"
#include "ui/effects/UIParticleScale.hpp"

namespace tarvix::ui {

namespace {

// ResetMask is overloaded, so this wrapper lets the argument pick the form that takes a game
// object and gives the binders one unambiguous function to point to.
void resetBelow(engine::GameObject& go) { UIParticle::ResetMask(go); }

void regUIParticle(lua_State* L) {
    // "ResetMask" is bound twice under one name: the member form takes no arguments and works on a
    // component, the static form takes the game object.
    bridge::ClassBinder<UIParticle>(L, "UIParticle")
        .field<"CurMatIsDefault", &UIParticle::CurMatIsDefault>()
        .method<"ResetMask", bridge::overload<void()>(&UIParticle::ResetMask)>()
        .staticMethod<"ResetMask", &resetBelow>()
        .method<"ClearAll", &UIParticle::ClearAll>()
        .staticMethod<"GetMaskIdForShader", &UIParticle::GetMaskIdForShader>()
        .end();
}

void regUIParticleMask(lua_State* L) {
    bridge::ClassBinder<UIParticleMask>(L, "UIParticleMask")
        .method<"SetMask", &UIParticleMask::SetMask>()
        .end();
}

// The binder is passed in already made, because these members join a class that is set up
// elsewhere; hence no ClassBinder and no end() call.
void addParticleMembers(script_api::Export2LuaBinder& cls) { cls.staticMethod<"ResetMask", &resetBelow>(); }

}  // namespace

void RegisterParticleScripting() {
    engine::ComponentRegistry::Register<UIParticle>();
    engine::ComponentRegistry::Register<UIParticleMask>();
    // UIParticleScale is registered as a component only and gets no binder slot.
    engine::ComponentRegistry::Register<UIParticleScale>();
    bridge::BindCustom::fill("UIParticle", &regUIParticle);
    bridge::BindCustom::fill("UIParticleMask", &regUIParticleMask);
    script_api::Export2Lua::addMembers(&addParticleMembers);
}

}  // namespace tarvix::ui
