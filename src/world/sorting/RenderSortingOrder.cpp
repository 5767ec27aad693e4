/*
 * Shifts a group of renderers in sorting order or moves their objects to a layer. init fills two
 * lists that share one index, renderer and authored order, and both Change methods call it first,
 * so the setters also work before Awake has run.
 */
#include "world/sorting/RenderSortingOrder.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(RenderSortingOrder, "RenderSortingOrder", engine::ScriptBehaviour)

namespace {
// The comma expression runs the registration during static initialisation; the bool exists only to
// give it a place.
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<RenderSortingOrder>(), true);
}  // namespace

void RenderSortingOrder::init() {
    if (bIsInit) return;
    bIsInit = true;
    for (const core::Ref<engine::Component>& component :
         GetGameObject()->GetComponentsInChildren(engine::Renderer::StaticType(), true)) {
        // The cast holds because the query above asks for the Renderer type only.
        auto* renderer = static_cast<engine::Renderer*>(component.get());
        m_renderers.emplace_back(renderer);
        m_renderOrders.push_back(renderer->SortingOrder());
    }
}

void RenderSortingOrder::SetSortingOrder(int32_t order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    ChangeSorder();
}

void RenderSortingOrder::ChangeSorder() {
    init();
    // Adds to the cached order, not the current one: authored orders 0 and 3 become 10 and 13 at
    // offset 10, then 20 and 23 at offset 20.
    for (size_t i = 0; i < m_renderers.size(); ++i)
        if (engine::EngineObject::IsAlive(m_renderers[i].get()))
            m_renderers[i]->SetSortingOrder(_sortingOrder + m_renderOrders[i]);
}

void RenderSortingOrder::SetGameObjectLayer(int32_t layer) {
    if (layer == _gameobjectLayer) return;
    _gameobjectLayer = layer;
    ChangeLayer();
}

void RenderSortingOrder::ChangeLayer() {
    init();
    for (const core::Ref<engine::Renderer>& renderer : m_renderers)
        if (engine::EngineObject::IsAlive(renderer.get()))
            renderer->GetGameObject()->SetLayer(_gameobjectLayer);
}

// Does not call init, so before the renderers are collected the array is empty.
core::Ref<core::Array<int32_t>> RenderSortingOrder::RenderOrders() const {
    auto orders = core::MakeRef<core::Array<int32_t>>(static_cast<int32_t>(m_renderOrders.size()));
    for (size_t i = 0; i < m_renderOrders.size(); ++i) (*orders)[static_cast<int32_t>(i)] = m_renderOrders[i];
    return orders;
}

}  // namespace tarvix::world
