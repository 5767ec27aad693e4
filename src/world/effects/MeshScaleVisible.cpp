/*
 * Switches mesh renderers off and on as the object's own x scale crosses a small threshold, with
 * meshEnable remembering the last state applied.
 */
#include "world/effects/MeshScaleVisible.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MeshScaleVisible, "MeshScaleVisible", engine::ScriptBehaviour)

namespace {

constexpr float kHiddenScale = 0.01f;

}  // namespace

void MeshScaleVisible::Update() {
    const bool hidden = tf->LocalScale().x <= kHiddenScale;
    // True when the wanted state is already applied, which spares the search through the children
    // on most frames.
    if (hidden == !meshEnable) return;
    EnableMeshes(!hidden);
    meshEnable = !hidden;
}

void MeshScaleVisible::EnableMeshes(bool enabled) {
    for (const core::Ref<engine::Component>& found :
         GetGameObject()->GetComponentsInChildren(engine::MeshRenderer::StaticType(), false))
        static_cast<engine::MeshRenderer&>(*found).SetEnabled(enabled);
}

}  // namespace tarvix::world
