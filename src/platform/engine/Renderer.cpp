/*
 * Keeps the state of a drawn object and a process-wide list of the enabled renderers. OnEnable and
 * OnDisable maintain that list, which Enabled exposes. Materials are shared references until
 * OwnMaterial swaps the first for a private copy, and m_ownsFirst remembers whether that has
 * happened.
 */
#include "platform/engine/Renderer.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Renderer, "Engine.Renderer", Behaviour)

namespace {
std::vector<Renderer*>& EnabledRenderers() {
    static auto* renderers = new std::vector<Renderer*>();  // main thread only
    return *renderers;
}

[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<Renderer>();
    detail::MemberDecl<Renderer>()
        .Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder)
        .Property("sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName)
        .Property("lightmapIndex", &Renderer::LightmapIndex, &Renderer::SetLightmapIndex)
        .Property("lightmapScaleOffset", &Renderer::LightmapScaleOffset, &Renderer::SetLightmapScaleOffset);
    return true;
}();
}  // namespace

// Falls back to layer 0 while the renderer has no object.
int32_t Renderer::Layer() const { return GetGameObject() ? GetGameObject()->Layer() : 0; }

void Renderer::OnEnable() { EnabledRenderers().push_back(this); }

// Erasing keeps the order of the others. The list holds plain pointers, so a renderer must leave
// it before it is destroyed.
void Renderer::OnDisable() { std::erase(EnabledRenderers(), this); }

// This is the live list: enabling or disabling a renderer while looping over it invalidates the
// loop's iterators.
const std::vector<Renderer*>& Renderer::Enabled() { return EnabledRenderers(); }

void Renderer::SetSharedMaterial(core::Ref<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
    } else {
        m_materials.front() = std::move(material);
    }
    // The new entry belongs to the caller too. Were the flag left set, OwnMaterial would hand out
    // the shared material and edits would reach its other users.
    m_ownsFirst = false;
}

void Renderer::SetSharedMaterials(std::vector<core::Ref<Material>> materials) {
    m_materials = std::move(materials);
    m_ownsFirst = false;
}

Material* Renderer::OwnMaterial() {
    if (m_materials.empty() || !m_materials.front()) return nullptr;
    if (!m_ownsFirst) {
        // Only the first entry is cloned, and only once; later calls return the same copy until a
        // shared material is set again.
        m_materials.front() = core::MakeRef<Material>(*m_materials.front());
        m_ownsFirst = true;
    }
    return m_materials.front().get();
}

// The copy must itself be a Renderer, as the cast is unchecked. m_ownsFirst is not carried over,
// so a fresh copy clones the material before handing out its own.
void Renderer::CopyFieldsTo(Component& copy) const {
    Behaviour::CopyFieldsTo(copy);
    auto& renderer = static_cast<Renderer&>(copy);
    renderer.m_materials = m_materials;
    renderer.m_lightmapIndex = m_lightmapIndex;
    renderer.m_lightmapScaleOffset = m_lightmapScaleOffset;
}

}  // namespace tarvix::engine
