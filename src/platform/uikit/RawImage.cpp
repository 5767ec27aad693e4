#include "platform/uikit/RawImage.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(RawImage, "Engine.UI.RawImage", Graphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<RawImage>();
    engine::detail::MemberDecl<RawImage>()
        .Property("texture", &RawImage::GetTexture, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::UvRect, &RawImage::SetUvRect);
    return true;
}();
}  // namespace

}  // namespace tarvix::uikit
