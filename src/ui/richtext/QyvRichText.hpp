// QyvRichText: the rich-text component that view scripts place in their screens.
#pragma once

#include "ui/richtext/RichTextComponent.hpp"

namespace tarvix::ui {

class QyvRichText : public richtext::RichTextComponent<richtext::QyvKind> {
    TARVIX_OBJECT(QyvRichText)

public:
    QyvRichText() = default;
};

}  // namespace tarvix::ui
