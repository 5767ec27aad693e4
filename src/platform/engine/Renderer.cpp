#include "platform/engine/Renderer.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Renderer, "Engine.Renderer", Behaviour)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<Renderer>();
    detail::MemberDecl<Renderer>()
        .Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder)
        .Property("sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName);
    return true;
}();
}  // namespace

int32_t Renderer::Layer() const { return GetGameObject() ? GetGameObject()->Layer() : 0; }

}  // namespace tarvix::engine
