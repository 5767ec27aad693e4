/*
 * Gives the twin component its runtime type, naming MaskableGraphic as base.
 */
#include "ui/richtext/ZyfRichText.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ZyfRichText, "ZyfRichText", uikit::MaskableGraphic)

}  // namespace tarvix::ui
