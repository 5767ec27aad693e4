/*
 * Turns a click into a call of the button's listeners, marking the event used before they run;
 * other event kinds do nothing here.
 */
#include "platform/uikit/Button.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Button, "Engine.UI.Button", Selectable)

namespace {
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<Button>(), true);
}  // namespace

void Button::Handle(PointerEventKind kind, PointerEventData& data) {
    if (kind != PointerEventKind::Click) return;
    data.Use();
    m_onClick->Invoke();
}

}  // namespace tarvix::uikit
