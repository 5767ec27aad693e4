/*
 * Fills in a field's label, controlling field and range, with the fullest constructor building on
 * the controlled form so that the indent is made in one place.
 */
#include "ui/components/LabelAttribute.hpp"

#include <utility>

namespace tarvix::ui {

LabelAttribute::LabelAttribute(std::string label) : Label(std::move(label)) {}

LabelAttribute::LabelAttribute(std::string label, std::string conditionalSourceField)
    : ConditionalSourceField(std::move(conditionalSourceField)), Label("    " + label), ctrlByParam(true) {}

LabelAttribute::LabelAttribute(std::string label, std::string conditionalSourceField, float minimum,
                               float maximum)
    : LabelAttribute(std::move(label), std::move(conditionalSourceField)) {
    // Assigned in the body because a delegating constructor cannot also initialise members in its
    // list.
    condiction = true;
    max = maximum;
    min = minimum;
}

LabelAttribute::LabelAttribute(std::string label, float minimum, float maximum)
    : Label(std::move(label)), condiction(true), max(maximum), min(minimum) {}

}  // namespace tarvix::ui
