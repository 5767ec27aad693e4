/*
 * Connects the world presentation to the script bridge, the engine and the shell at start-up.
 * Register fills the binder slot for RenderSortingOrder itself and leaves the other areas to their
 * own registration functions. Binder functions are only stored here and run later, when the bridge
 * binds its classes to a Lua state.
 */
#include "world/WorldLayer.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "shell/util/Util.hpp"
#include "world/cameras/CameraScripting.hpp"
#include "world/cameras/LookAtTarget.hpp"
#include "world/character/CharacterScripting.hpp"
#include "world/effects/EffectScripting.hpp"
#include "world/field/FieldScripting.hpp"
#include "world/field/LevelGlobalKeys.hpp"
#include "world/lighting/LightingLayer.hpp"
#include "world/rendering/RenderingComponents.hpp"
#include "world/sorting/RenderSortingOrder.hpp"
#include "world/sound/SceneSound.hpp"

namespace tarvix::world {

namespace {

// The quoted names are what scripts see. A property given only a getter, such as RenderOrders, is
// read-only for scripts.
void regRenderSortingOrder(lua_State* L) {
    bridge::ClassBinder<RenderSortingOrder>(L, "RenderSortingOrder")
        .field<"_sortingOrder", &RenderSortingOrder::_sortingOrder>()
        .field<"_gameobjectLayer", &RenderSortingOrder::_gameobjectLayer>()
        .field<"bIsInit", &RenderSortingOrder::bIsInit>()
        .method<"init", &RenderSortingOrder::init>()
        .property<"SortingOrder", &RenderSortingOrder::SortingOrder, &RenderSortingOrder::SetSortingOrder>()
        .method<"ChangeSorder", &RenderSortingOrder::ChangeSorder>()
        .property<"GameObjectLayer", &RenderSortingOrder::GameObjectLayer,
                  &RenderSortingOrder::SetGameObjectLayer>()
        .method<"ChangeLayer", &RenderSortingOrder::ChangeLayer>()
        .property<"RenderOrders", &RenderSortingOrder::RenderOrders>()
        .end();
}

// The cast is unchecked, so the component must be a RenderSortingOrder. Register keeps this rule
// by installing the function together with that type.
void setOffset(engine::Component& offsetter, int32_t order) {
    static_cast<RenderSortingOrder&>(offsetter).SetSortingOrder(order);
}

}  // namespace

void Register() {
    bridge::BindCustom::fill("RenderSortingOrder", &regRenderSortingOrder);
    engine::ComponentRegistry::Register<SceneSound>();  // scene data places it by its type name
    // The type and the function belong together: setOffset casts to exactly this type, so changing
    // one means changing the other.
    shell::Util::SetSortingOrderHook({&RenderSortingOrder::StaticType(), &setOffset});
    RegisterFieldScripting();
    RegisterCharacterScripting();
    RegisterCameraScripting();
    RegisterEffectScripting();
    RegisterLighting();
    RegisterRenderingComponents();
}

void ResetForTests() {
    LevelGlobalKeys::ResetForTests();
    LookAtTarget::ResetForTests();
    ResetLightingForTests();
    ResetRenderingForTests();
}

}  // namespace tarvix::world
