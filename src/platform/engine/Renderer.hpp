// Renderer: the component that marks an object as drawn, with its sorting layer and order.
#pragma once

#include <string>

#include "platform/engine/Behaviour.hpp"

namespace tarvix::engine {

// Nothing draws in this headless engine: a renderer only carries the state that scripts set and read.
// The layer it draws on is its object's layer.
class Renderer : public Behaviour {
    TARVIX_OBJECT(Renderer)

public:
    Renderer() = default;

    int32_t Layer() const;
    int32_t SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int32_t order) { m_sortingOrder = order; }
    const std::string& SortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }

private:
    int32_t m_sortingOrder = 0;                  // order within the sorting layer
    std::string m_sortingLayerName = "Default";  // name of the sorting layer
};

}  // namespace tarvix::engine
