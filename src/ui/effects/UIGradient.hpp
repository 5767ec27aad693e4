// UIGradient: a vertical two-colour gradient for any graphic.
#pragma once

#include <span>

#include "platform/core/Color32.hpp"
#include "platform/uikit/MeshEffect.hpp"

namespace tarvix::ui {

// Replaces the graphic's vertex colours by bottomColor at its lowest vertex up to topColor at its
// highest. Main thread only.
class UIGradient final : public uikit::MeshEffect {
    TARVIX_OBJECT(UIGradient)

public:
    UIGradient() = default;

    void ModifyMesh(uikit::MeshBuilder& mesh) override;
    void ModifyVertices(std::span<uikit::MeshVertex> vertexList) const;
    // Takes effect at the next mesh rebuild.
    void SetNewColor(const core::Color32& top, const core::Color32& buttom);

    core::Color32 topColor{255, 255, 255, 255};  // colour at the highest vertex
    core::Color32 bottomColor{0, 0, 0, 255};     // colour at the lowest vertex
};

}  // namespace tarvix::ui
