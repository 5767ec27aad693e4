/*
 * Adds a reflection to a picture by doubling its vertices across the right or top edge of its
 * rectangle. The steps share mVerts and mIndices: ModifyMesh loads the vertices, Mirror doubles
 * them, and SetIndice must run after that because it counts the doubled list.
 */
#include "ui/effects/UIImageMirror.hpp"

#include "platform/engine/Screen.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/RawImage.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIImageMirror, "UIImageMirror", uikit::MeshEffect)
TARVIX_DEFINE_ENUM(eMirrorType, "eMirrorType", {"eHor", 0}, {"eVer", 1})

bool UIImageMirror::Mirrors() const {
    uikit::Graphic* graphic = GetGraphic();
    // An Image counts only as Simple or Sliced, a RawImage in every case; a null graphic fails
    // both casts and gives false.
    if (auto* image = dynamic_cast<uikit::Image*>(graphic))
        return image->Type() == uikit::ImageType::Simple || image->Type() == uikit::ImageType::Sliced;
    return dynamic_cast<uikit::RawImage*>(graphic) != nullptr;
}

void UIImageMirror::ModifyMesh(uikit::MeshBuilder& mesh) {
    if (!Mirrors()) return;
    mVerts = mesh.Vertices();
    DrawSimple();
    mesh.Clear();
    mesh.AddVertexStream(mVerts, mIndices);
}

void UIImageMirror::Mirror() {
    uikit::Graphic* graphic = GetGraphic();
    if (!graphic) return;
    const core::Rect rect = graphic->GetPixelAdjustedRect();
    // Fixed before the loop because push_back grows the list; testing against the current size
    // would never end.
    const size_t count = mVerts.size();
    mVerts.reserve(2 * count);
    for (size_t i = 0; i < count; ++i) {
        mVertex = mVerts[i];
        // With XMax 50, x = 10 becomes 90 and x = 50 stays, so both halves meet at the edge.
        if (mMirrorType == eMirrorType::eHor)
            mVertex.position.x = 2 * rect.XMax() - mVertex.position.x;
        else
            mVertex.position.y = 2 * rect.YMax() - mVertex.position.y;
        mVerts.push_back(mVertex);
    }
}

void UIImageMirror::SetIndice() {
    mIndices.clear();
    const auto count = static_cast<int32_t>(mVerts.size());
    // Eight vertices give two quads, at 0 and 4, and twelve indices; an incomplete last group is
    // left out.
    for (int32_t v = 0; v + 3 < count; v += 4)
        mIndices.insert(mIndices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
}

void UIImageMirror::FixUV() {
    const float du = 1.5f / static_cast<float>(engine::Screen::Width());
    const float dv = 1.5f / static_cast<float>(engine::Screen::Height());
    const auto count = static_cast<int32_t>(mVerts.size());
    for (int32_t i = 0; i < count; ++i) {
        core::Vector2& uv = mVerts[static_cast<size_t>(i)].uv0;
        // Within each quad, the horizontal case shifts vertices 2 and 3 and the vertical case
        // vertices 1 and 2.
        if (mMirrorType == eMirrorType::eHor) {
            if (i & 2) uv.x -= du;
        } else if (((i - 1) & 2) == 0) {
            uv.y -= dv;
        }
    }
}

void UIImageMirror::DrawSimple() {
    Mirror();
    SetIndice();
}

void UIImageMirror::DrawSliced() { DrawSimple(); }

}  // namespace tarvix::ui
