// LabelAttribute: how the authoring tool labels a component field; the client never reads it.
#pragma once

#include <string>

namespace tarvix::ui {

// A field controlled by another one (the forms naming `conditionalSourceField`) gets its label
// indented by four spaces; the forms with a range set `condiction`.
struct LabelAttribute {
    explicit LabelAttribute(std::string label);
    LabelAttribute(std::string label, std::string conditionalSourceField);
    LabelAttribute(std::string label, std::string conditionalSourceField, float minimum, float maximum);
    LabelAttribute(std::string label, float minimum, float maximum);

    std::string ConditionalSourceField;  // the field that controls this one
    std::string Label;                   // the text shown
    bool condiction = false;             // a range is given
    float max = 0;
    float min = 0;
    bool ctrlByParam = false;  // the field is controlled by ConditionalSourceField
};

}  // namespace tarvix::ui
