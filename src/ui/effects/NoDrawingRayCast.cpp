#include "ui/effects/NoDrawingRayCast.hpp"

#include "platform/engine/ComponentRegistry.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(NoDrawingRayCast, "NoDrawingRayCast", uikit::Graphic)

namespace {
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<NoDrawingRayCast>(), true);
}  // namespace

}  // namespace tarvix::ui
