// UIPolygon: a filled polygon or a ring with a radius factor per corner.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Array.hpp"
#include "platform/uikit/MaskableGraphic.hpp"

namespace tarvix::ui {

// Corner i lies at angle i × 360° / sides + rotation, at −pivot.x × size × VerticesDistances[i] from
// the centre (size the shorter side of the rectangle, refreshed every frame). The mesh holds sides + 1
// quads: from the centre (filled) or from the inner edge (a ring thickness wide) out to each corner,
// the first without area and the last closing at corner 0. Main thread only.
class UIPolygon final : public uikit::MaskableGraphic {
    TARVIX_OBJECT(UIPolygon)

public:
    using Distances = core::Array<float>;

    UIPolygon();

    // `_sides` corners at distance 1 and rotation 0. None of the forms asks for a new mesh.
    void DrawPolygon(int32_t _sides);
    void DrawPolygon(int32_t _sides, core::Ref<Distances> _VerticesDistances);
    void DrawPolygon(int32_t _sides, core::Ref<Distances> _VerticesDistances, float _rotation);
    // Sets corner `index`'s distance when it is within the array; other indices are ignored.
    void SetRatio(int32_t index, float ratio);

    bool fill = true;     // filled; false draws a ring
    float thickness = 5;  // ring width, kept within 0 … size / 2
    int32_t sides = 3;    // number of corners
    float rotation = 0;   // degrees added to every corner angle
    core::Ref<Distances>
        VerticesDistances;                 // radius factor per corner (sides + 1; the last repeats the first)
    float size = 0;                        // the shorter side of the rectangle
    std::array<uikit::MeshVertex, 4> vbo;  // scratch quad

protected:
    void Update() override;
    void PopulateMesh(uikit::MeshBuilder& mesh) override;
};

}  // namespace tarvix::ui
