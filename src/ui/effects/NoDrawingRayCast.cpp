/*
 * Defines the runtime type of a graphic without drawing, based on uikit::Graphic.
 */
#include "ui/effects/NoDrawingRayCast.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(NoDrawingRayCast, "NoDrawingRayCast", uikit::Graphic)

}  // namespace tarvix::ui
