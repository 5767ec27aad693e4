// Renderer: the component that marks an object as drawn, with its materials, sorting layer and order.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/assets/Material.hpp"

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

    // The first material; null without one. Setting it replaces the first (or only) entry.
    Material* SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front().get(); }
    void SetSharedMaterial(core::Ref<Material> material);
    const std::vector<core::Ref<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<core::Ref<Material>> materials);
    // The renderer's own copy of its first material, made on first use (the shared one stays as it
    // is); null without a material.
    Material* OwnMaterial();

    // The baked lightmap this renderer samples (-1: none) and its placement in it: scale x, scale y,
    // offset x, offset y.
    int32_t LightmapIndex() const { return m_lightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_lightmapIndex = index; }
    const core::Vector4& LightmapScaleOffset() const { return m_lightmapScaleOffset; }
    void SetLightmapScaleOffset(const core::Vector4& scaleOffset) { m_lightmapScaleOffset = scaleOffset; }

    // Every enabled renderer on an active object, in order of enabling.
    static const std::vector<Renderer*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFieldsTo(Component& copy) const override;

private:
    std::vector<core::Ref<Material>> m_materials;  // drawn in order; entries may be null
    bool m_ownsFirst = false;                      // the first entry is this renderer's copy

    int32_t m_sortingOrder = 0;                       // order within the sorting layer
    std::string m_sortingLayerName = "Default";       // name of the sorting layer
    int32_t m_lightmapIndex = -1;                     // baked lightmap, -1: none
    core::Vector4 m_lightmapScaleOffset{1, 1, 0, 0};  // placement in the lightmap
};

}  // namespace tarvix::engine
