#include "ui/effects/HoleImage.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/uikit/StencilMaterials.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(HoleImage, "HoleImage", uikit::Image)

namespace {
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<HoleImage>(), true);
}  // namespace

engine::Material* HoleImage::StencilMaterialFor(engine::Material* base, int32_t depth) {
    return uikit::StencilMaterials::Add(base, DepthStencil(depth, engine::StencilCompare::NotEqual));
}

}  // namespace tarvix::ui
