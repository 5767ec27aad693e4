// HoleImage: an image that draws only outside the masks above it.
#pragma once

#include "platform/uikit/Image.hpp"

namespace tarvix::ui {

// Its stencil copy compares not-equal where the plain maskable graphic compares equal: reference and
// read mask (1 << depth) - 1, the stencil kept, every colour channel written. Outside every mask
// (depth 0) it draws with its plain material, like every maskable graphic.
class HoleImage final : public uikit::Image {
    TARVIX_OBJECT(HoleImage)

public:
    HoleImage() = default;

protected:
    engine::Material* StencilMaterialFor(engine::Material* base, int32_t depth) override;
};

}  // namespace tarvix::ui
