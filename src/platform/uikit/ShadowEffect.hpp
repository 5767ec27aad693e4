// ShadowEffect: a mesh effect that draws a shifted copy of the mesh in one colour beneath it.
#pragma once

#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/uikit/MeshEffect.hpp"

namespace tarvix::uikit {

class ShadowEffect : public MeshEffect {
    TARVIX_OBJECT(ShadowEffect)

public:
    ShadowEffect() = default;

    const core::Color& EffectColor() const { return m_effectColor; }
    void SetEffectColor(const core::Color& color);
    // The shift of the copy in canvas units.
    const core::Vector2& EffectDistance() const { return m_effectDistance; }
    void SetEffectDistance(const core::Vector2& distance);
    // The copy's alpha is the effect alpha times each vertex's own alpha.
    bool UseGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use);

    // The triangle stream with the shadow first, then the mesh.
    void ModifyMesh(MeshBuilder& mesh) override;

    // The shadow step on vertices [start, end) of `vertices`: appends an unchanged copy of them to
    // the end, then turns them in place into the copy shifted by (x, y) in `color`.
    void ApplyShadow(std::vector<MeshVertex>& vertices, const core::Color32& color, int32_t start,
                     int32_t end, float x, float y) const;

private:
    core::Color m_effectColor{0, 0, 0, 0.5f};  // the copy's colour
    core::Vector2 m_effectDistance{1, -1};     // the copy's shift
    bool m_useGraphicAlpha = true;             // the copy fades with the mesh
};

}  // namespace tarvix::uikit
