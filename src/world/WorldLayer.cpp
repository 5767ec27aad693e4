#include "world/WorldLayer.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "shell/util/Util.hpp"
#include "world/character/CharacterScripting.hpp"
#include "world/field/FieldScripting.hpp"
#include "world/field/LevelGlobalKeys.hpp"
#include "world/rendering/RenderingComponents.hpp"
#include "world/sorting/RenderSortingOrder.hpp"

namespace tarvix::world {

namespace {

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

void setOffset(engine::Component& offsetter, int32_t order) {
    static_cast<RenderSortingOrder&>(offsetter).SetSortingOrder(order);
}

}  // namespace

void Register() {
    bridge::BindCustom::fill("RenderSortingOrder", &regRenderSortingOrder);
    shell::Util::SetSortingOrderHook({&RenderSortingOrder::StaticType(), &setOffset});
    RegisterFieldScripting();
    RegisterCharacterScripting();
    RegisterRenderingComponents();
}

void ResetForTests() {
    LevelGlobalKeys::ResetForTests();
    ResetRenderingForTests();
}

}  // namespace tarvix::world
