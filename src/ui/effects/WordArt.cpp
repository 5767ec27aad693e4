/*
 * Rewrites a text's mesh: the letters are spaced, coloured from top to bottom, then copied once
 * for every outline or glow sample. ModifyMesh unpacks the mesh into a pooled triangle stream,
 * changes that list in place and builds the mesh again from it. Spacing and gradient come before
 * the sampling, so the copies start from letters already in their final places.
 */
#include "ui/effects/WordArt.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/EngineLog.hpp"
#include "platform/uikit/Text.hpp"
#include "platform/uikit/VertexListPool.hpp"
#include "ui/effects/LetterSpacing.hpp"
#include "ui/effects/VertexGradient.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(WordArt, "WordArt", uikit::ShadowEffect)

namespace {

int32_t ClampedCount(int32_t count) { return std::clamp(count, 1, WordArt::maxHalfSampleCount); }

// Scene data may hold counts below 1, which the properties never store: they count as 1.
int32_t UsableCount(int32_t count) { return std::max(count, 1); }

}  // namespace

void WordArt::SetHalfSampleCountX(int32_t count) {
    m_halfSampleCountX = ClampedCount(count);
    MarkGraphic();
}

void WordArt::SetHalfSampleCountY(int32_t count) {
    m_halfSampleCountY = ClampedCount(count);
    MarkGraphic();
}

void WordArt::ModifyMesh(uikit::MeshBuilder& mesh) {
    if (!IsActiveAndEnabled() || mesh.VertexCount() == 0) return;
    std::vector<uikit::MeshVertex> stream = uikit::VertexListPool::Take();
    mesh.ReadTriangleStream(stream);
    if (auto* text = GetComponent<uikit::Text>())
        spacing::ApplyLetterSpacing(stream, spacing::LinesOf(text->GetText()), textSpacing);
    else
        engine::EngineLog::LogError("Missing Text component");
    ApplyGradient(stream, GradientTopColor, GradientBottomColor);
    AddSamples(stream);
    mesh.Clear();
    mesh.AddTriangleStream(stream);
    uikit::VertexListPool::Return(std::move(stream));
}

void WordArt::AddSamples(std::vector<uikit::MeshVertex>& stream) const {
    // Both counts divide the effect distance below, so neither may be zero.
    const int32_t halfX = UsableCount(m_halfSampleCountX);
    const int32_t halfY = UsableCount(m_halfSampleCountY);
    const auto count = static_cast<int32_t>(stream.size());
    // Half counts of 1 and 1 give 3 × 3 = 9 copies, so 600 vertices grow to 5400; reserving them
    // up front spares regrowing the list during the passes.
    stream.reserve(stream.size() * static_cast<size_t>((2 * halfX + 1) * (2 * halfY + 1)));
    const core::Color32 outline = uikit::VertexColor(EffectColor());
    const core::Color32 glow = uikit::VertexColor(guangyun);
    int32_t start = 0;
    for (int32_t i = -halfX; i <= halfX; ++i) {
        for (int32_t j = -halfY; j <= halfY; ++j) {
            if (i == 0 && j == 0) continue;
            bool onOutline = std::abs(i) == outlineCount && std::abs(j) == outlineCount;
            ApplyShadow(stream, onOutline ? outline : glow, start, start + count,
                        EffectDistance().x / static_cast<float>(halfX) * static_cast<float>(i),
                        EffectDistance().y / static_cast<float>(halfY) * static_cast<float>(j));
            // The finished sample stays in the old range and the next pass takes the following
            // count vertices, so the last range is left as the text itself.
            start += count;
        }
    }
}

}  // namespace tarvix::ui
