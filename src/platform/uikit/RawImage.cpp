/*
 * Draws one rectangle with a chosen texture and texture region, marking only the part of the
 * graphic that a setter changes.
 */
#include "platform/uikit/RawImage.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(RawImage, "Engine.UI.RawImage", MaskableGraphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<RawImage>();
    engine::detail::MemberDecl<RawImage>()
        .Property("texture", &RawImage::GetTexture, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::UvRect, &RawImage::SetUvRect);
    return true;
}();
}  // namespace

void RawImage::SetTexture(core::Ref<engine::Texture> texture) {
    if (texture == m_texture) return;
    m_texture = std::move(texture);
    // The mesh does not depend on the texture, so the vertices stay as they are.
    SetMaterialDirty();
}

void RawImage::SetUvRect(const core::Rect& rect) {
    if (rect == m_uvRect) return;
    m_uvRect = rect;
    // The texture coordinates are written into the vertices by PopulateMesh, so a new region needs
    // a new mesh.
    SetVerticesDirty();
}

engine::Texture* RawImage::MainTexture() const {
    return engine::EngineObject::IsAlive(m_texture.get()) ? m_texture.get() : WhiteTexture();
}

void RawImage::PopulateMesh(MeshBuilder& mesh) {
    mesh.AddRect(GetPixelAdjustedRect(), m_uvRect, VertexColor(Color()));
}

}  // namespace tarvix::uikit
