// RenderSortingOrder: lifts the authored sorting orders of every renderer below it by one offset.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Array.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// At creation (or at the first call that needs it) it collects every renderer of its object and the
// objects below, inactive ones included, with the sorting order each has then; a renderer always ends
// at that cached order plus the offset, however often the offset changes. Renderers added later are
// not managed, and one destroyed meanwhile is skipped. The shell's layer synchronisation sets the
// offset to the order of the canvas above. Main thread only.
class RenderSortingOrder final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(RenderSortingOrder)

public:
    RenderSortingOrder() = default;

    // Collects the renderers and their orders; runs once.
    void init();
    int32_t SortingOrder() const { return _sortingOrder; }
    // A value equal to the stored one does nothing; else stores it and calls ChangeSorder.
    void SetSortingOrder(int32_t order);
    // Sets every renderer's order to the offset plus its cached order. Name kept for compatibility.
    void ChangeSorder();
    int32_t GameObjectLayer() const { return _gameobjectLayer; }
    // A value equal to the stored one does nothing; else stores it and calls ChangeLayer.
    void SetGameObjectLayer(int32_t layer);
    // Moves each renderer's own object (not its children) to the stored layer.
    void ChangeLayer();
    // The cached orders, by renderer.
    core::Ref<core::Array<int32_t>> RenderOrders() const;

    int32_t _sortingOrder = 0;     // the offset; scripts may write it without re-applying
    int32_t _gameobjectLayer = 0;  // the layer last given; likewise
    bool bIsInit = false;          // init has run

protected:
    void Awake() override { init(); }

private:
    std::vector<core::Ref<engine::Renderer>> m_renderers;  // in child order, inactive ones included
    std::vector<int32_t> m_renderOrders;                   // each one's order at init, same index
};

}  // namespace tarvix::world
