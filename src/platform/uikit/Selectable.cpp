/*
 * Keeps the hover and press flags of a pointer-operated control and passes on the events the
 * control wants. HandlesPointer answers whether an event is taken, and OnPointerEvent updates the
 * flags and then forwards to Handle. Both consult the derived class's Handles for that choice.
 */
#include "platform/uikit/Selectable.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Selectable, "Engine.UI.Selectable", engine::Behaviour)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::detail::MemberDecl<Selectable>().Property("interactable", &Selectable::Interactable,
                                                      &Selectable::SetInteractable);
    return true;
}();
}  // namespace

bool Selectable::HandlesPointer(PointerEventKind kind) const {
    if (!IsActiveAndEnabled()) return false;
    // These four are taken even while the control is not interactable, so the flags still follow
    // the pointer.
    switch (kind) {
        case PointerEventKind::Enter:
        case PointerEventKind::Exit:
        case PointerEventKind::Down:
        case PointerEventKind::Up:
            return true;
        default:
            return m_interactable && Handles(kind);
    }
}

void Selectable::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::Enter:
            m_hovered = true;
            break;
        case PointerEventKind::Exit:
            m_hovered = false;
            break;
        case PointerEventKind::Down:
            m_pressed = m_interactable;
            break;
        case PointerEventKind::Up:
            m_pressed = false;
            break;
        default:
            break;
    }
    // Runs after the switch, so Handle already sees the new flags.
    if (m_interactable && Handles(kind)) Handle(kind, data);
}

}  // namespace tarvix::uikit
