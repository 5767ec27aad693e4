#include "platform/uikit/Text.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Text, "Engine.UI.Text", Graphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Text>();
    engine::detail::MemberDecl<Text>()
        .Property("text", &Text::GetText, &Text::SetText)
        .Property("font", &Text::GetFont, &Text::SetFont)
        .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText);
    return true;
}();
}  // namespace

Text::Text() { SetRaycastTarget(false); }

}  // namespace tarvix::uikit
