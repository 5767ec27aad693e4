/*
 * Defines the runtime type of the event-blocking panel, based on uikit::Graphic.
 */
#include "ui/effects/UIBlock.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIBlock, "UIBlock", uikit::Graphic)

}  // namespace tarvix::ui
