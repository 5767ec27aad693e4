/*
 * Gives a mesh a drop shadow by doubling its triangle stream. ModifyMesh reads the mesh into a
 * pooled vector, ApplyShadow appends the original vertices and recolours the front range, and the
 * result replaces the mesh. The setters call MarkGraphic after storing their value.
 */
#include "platform/uikit/ShadowEffect.hpp"

#include "platform/core/Exception.hpp"
#include "platform/uikit/Graphic.hpp"
#include "platform/uikit/UiType.hpp"
#include "platform/uikit/VertexListPool.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(ShadowEffect, "Engine.UI.ShadowEffect", MeshEffect)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<ShadowEffect>();
    engine::detail::MemberDecl<ShadowEffect>()
        .Property("effectColor", &ShadowEffect::EffectColor, &ShadowEffect::SetEffectColor)
        .Property("effectDistance", &ShadowEffect::EffectDistance, &ShadowEffect::SetEffectDistance)
        .Property("useGraphicAlpha", &ShadowEffect::UseGraphicAlpha, &ShadowEffect::SetUseGraphicAlpha);
    return true;
}();
}  // namespace

void ShadowEffect::SetEffectColor(const core::Color& color) {
    m_effectColor = color;
    MarkGraphic();
}

void ShadowEffect::SetEffectDistance(const core::Vector2& distance) {
    m_effectDistance = distance;
    MarkGraphic();
}

void ShadowEffect::SetUseGraphicAlpha(bool use) {
    m_useGraphicAlpha = use;
    MarkGraphic();
}

void ShadowEffect::ApplyShadow(std::vector<MeshVertex>& vertices, const core::Color32& color, int32_t start,
                               int32_t end, float x, float y) const {
    // An empty range passes and adds nothing. The first two tests prove that end is not negative
    // before it is cast to an unsigned type.
    if (start < 0 || start > end || static_cast<size_t>(end) > vertices.size())
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "the shadow range lies outside the list");
    auto first = static_cast<size_t>(start);
    auto last = static_cast<size_t>(end);
    vertices.reserve(vertices.size() + (last - first));
    for (size_t i = first; i < last; ++i) vertices.push_back(vertices[i]);
    // With 6 vertices and the range [0, 6) the list has grown to 12: 0 to 5 become the shadow, 6
    // to 11 keep the originals.
    for (size_t i = first; i < last; ++i) {
        MeshVertex& vertex = vertices[i];
        vertex.position.x += x;
        vertex.position.y += y;
        core::Color32 shade = color;
        // Must read vertex.color before it is overwritten below. An effect alpha of 128 on a
        // vertex alpha of 128 gives 16384 / 255, cut to 64.
        if (m_useGraphicAlpha) shade.a = static_cast<uint8_t>(shade.a * vertex.color.a / 255);
        vertex.color = shade;
    }
}

void ShadowEffect::ModifyMesh(MeshBuilder& mesh) {
    if (mesh.VertexCount() == 0) return;
    std::vector<MeshVertex> stream = VertexListPool::Take();
    mesh.ReadTriangleStream(stream);
    ApplyShadow(stream, VertexColor(m_effectColor), 0, static_cast<int32_t>(stream.size()),
                m_effectDistance.x, m_effectDistance.y);
    // The stream already holds the old triangles; without clearing they would be in the mesh
    // twice.
    mesh.Clear();
    mesh.AddTriangleStream(stream);
    VertexListPool::Return(std::move(stream));
}

}  // namespace tarvix::uikit
