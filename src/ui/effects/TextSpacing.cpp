/*
 * Spreads a text's letters by shifting vertices in a triangle stream taken from the mesh, then
 * copying them back into the mesh's quads. The line ranges come from the text component.
 */
#include "ui/effects/TextSpacing.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/uikit/Text.hpp"
#include "platform/uikit/VertexListPool.hpp"
#include "ui/effects/LetterSpacing.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(TextSpacing, "TextSpacing", uikit::MeshEffect)

namespace {

// Stream positions 0, 1, 2 and 4 of a quad's six are its vertices 0 to 3; 3 and 5 repeat 2 and 0.
constexpr int32_t kStreamOfQuadVertex[] = {0, 1, 2, 4};

}  // namespace

void TextSpacing::ModifyMesh(uikit::MeshBuilder& mesh) {
    auto* text = GetComponent<uikit::Text>();
    if (!text) {
        engine::EngineLog::LogError("Missing Text component");
        return;
    }
    // Taken only after the text check, so the early return above leaves no pooled buffer
    // outstanding.
    std::vector<uikit::MeshVertex> stream = uikit::VertexListPool::Take();
    mesh.ReadTriangleStream(stream);
    spacing::ApplyLetterSpacing(stream, spacing::LinesOf(text->GetText()), _textSpacing);
    const auto quads = static_cast<int32_t>(stream.size() / 6);
    // Quad 1 reads stream entries 6, 7, 8 and 10 and writes vertices 4 to 7. The second condition
    // stops before a quad the mesh does not fully hold.
    for (int32_t quad = 0; quad < quads && 4 * quad + 3 < mesh.VertexCount(); ++quad)
        for (int32_t corner = 0; corner < 4; ++corner)
            mesh.SetVertex(4 * quad + corner,
                           stream[static_cast<size_t>(6 * quad + kStreamOfQuadVertex[corner])]);
    uikit::VertexListPool::Return(std::move(stream));
}

}  // namespace tarvix::ui
