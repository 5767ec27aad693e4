/*
 * Gives an image a stencil material that passes where the stencil differs from the masks'
 * reference value.
 */
#include "ui/effects/HoleImage.hpp"

#include "platform/uikit/StencilMaterials.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(HoleImage, "HoleImage", uikit::Image)

engine::Material* HoleImage::StencilMaterialFor(engine::Material* base, int32_t depth) {
    return uikit::StencilMaterials::Add(base, DepthStencil(depth, engine::StencilCompare::NotEqual));
}

}  // namespace tarvix::ui
