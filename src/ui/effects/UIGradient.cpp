/*
 * Colours a graphic's mesh as a vertical gradient: the mesh is unrolled into a triangle stream,
 * coloured there and rebuilt from it.
 */
#include "ui/effects/UIGradient.hpp"

#include "platform/uikit/VertexListPool.hpp"
#include "ui/effects/VertexGradient.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIGradient, "UIGradient", uikit::MeshEffect)

void UIGradient::ModifyMesh(uikit::MeshBuilder& mesh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<uikit::MeshVertex> stream = uikit::VertexListPool::Take();
    mesh.ReadTriangleStream(stream);
    ModifyVertices(stream);
    // Without clearing first, the old geometry would remain beside the recoloured triangles.
    mesh.Clear();
    mesh.AddTriangleStream(stream);
    uikit::VertexListPool::Return(std::move(stream));
}

void UIGradient::ModifyVertices(std::span<uikit::MeshVertex> vertexList) const {
    ApplyGradient(vertexList, topColor, bottomColor);
}

void UIGradient::SetNewColor(const core::Color32& top, const core::Color32& buttom) {
    topColor = top;
    bottomColor = buttom;
}

}  // namespace tarvix::ui
