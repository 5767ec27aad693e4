#include "ui/effects/UIBlock.hpp"

#include "platform/engine/ComponentRegistry.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIBlock, "UIBlock", uikit::Graphic)

namespace {
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<UIBlock>(), true);
}  // namespace

}  // namespace tarvix::ui
