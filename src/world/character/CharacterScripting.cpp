/*
 * Makes the swing bone and attachment point components usable from Lua. RegisterCharacterScripting
 * registers both types with the engine's component registry, then hands one binder function per
 * type to the custom binder list under the type's script name.
 */
#include "world/character/CharacterScripting.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "world/character/ActorAttachment.hpp"
#include "world/character/SwingBone.hpp"

namespace tarvix::world {

namespace {

using bridge::ClassBinder;

void regSwingBone(lua_State* L) {
    ClassBinder<SwingBone>(L, "SwingBone")
        .field<"drag", &SwingBone::drag>()
        .field<"angelDrag", &SwingBone::angelDrag>()
        .field<"affectChild", &SwingBone::affectChild>()
        .end();
}

void regActorAttachment(lua_State* L) {
    ClassBinder<ActorAttachment>(L, "ActorAttachment")
        .field<"attachPoints", &ActorAttachment::attachPoints>()
        .method<"GetAttachPoint", &ActorAttachment::GetAttachPoint>()
        .end();
}

}  // namespace

void RegisterCharacterScripting() {
    engine::ComponentRegistry::Register<SwingBone>();
    engine::ComponentRegistry::Register<ActorAttachment>();
    // Each name here matches the one its binder passes to ClassBinder, so a rename has to change
    // both.
    bridge::BindCustom::fill("SwingBone", &regSwingBone);
    bridge::BindCustom::fill("ActorAttachment", &regActorAttachment);
}

}  // namespace tarvix::world
