#include "platform/uikit/Image.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Image, "Engine.UI.Image", Graphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Image>();
    engine::detail::MemberDecl<Image>().Property("sprite", &Image::GetSprite, &Image::SetSprite);
    return true;
}();
}  // namespace

void Image::SetNativeSize() {
    if (m_sprite && Rect()) Rect()->SetSizeDelta({m_sprite->GetRect().width, m_sprite->GetRect().height});
}

}  // namespace tarvix::uikit
