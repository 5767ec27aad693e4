/*
 * Defines four component types and enters them in the component registry during static
 * initialisation, so no set-up call is needed here.
 */
#include "platform/uikit/StandInComponents.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(InputField, "Engine.UI.InputField", Selectable)
TARVIX_DEFINE_ENGINE_TYPE(Scrollbar, "Engine.UI.Scrollbar", Selectable)
TARVIX_DEFINE_ENGINE_TYPE(ContentSizeFitter, "Engine.UI.ContentSizeFitter", engine::Behaviour)
TARVIX_DEFINE_ENGINE_TYPE(ToggleGroup, "Engine.UI.ToggleGroup", engine::Behaviour)

namespace {
// The lambda runs for its side effect; the bool only gives the constant something to hold.
[[maybe_unused]] const bool g_registered = [] {
    engine::ComponentRegistry::Register<InputField>();
    engine::ComponentRegistry::Register<Scrollbar>();
    engine::ComponentRegistry::Register<ContentSizeFitter>();
    engine::ComponentRegistry::Register<ToggleGroup>();
    return true;
}();
}  // namespace

}  // namespace tarvix::uikit
