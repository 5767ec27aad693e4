// ZyfRichText: the twin rich-text component, with statics of its own; the boot installs its asset
// provider when the resources are ready.
#pragma once

#include "ui/richtext/RichTextComponent.hpp"

namespace tarvix::ui {

class ZyfRichText final : public richtext::RichTextComponent<richtext::ZyfKind> {
    TARVIX_OBJECT(ZyfRichText)

public:
    ZyfRichText() = default;
};

}  // namespace tarvix::ui
