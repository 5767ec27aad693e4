/*
 * Registers the type with MaskableGraphic as its base; the behaviour comes from the template.
 */
#include "ui/richtext/QyvRichText.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(QyvRichText, "QyvRichText", uikit::MaskableGraphic)

}  // namespace tarvix::ui
