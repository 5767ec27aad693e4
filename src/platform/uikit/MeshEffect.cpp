/*
 * Looks the graphic up anew at each use rather than caching it, and does nothing on an object
 * without one.
 */
#include "platform/uikit/MeshEffect.hpp"

#include "platform/uikit/Graphic.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(MeshEffect, "Engine.UI.MeshEffect", engine::ScriptBehaviour)

Graphic* MeshEffect::GetGraphic() const { return GetComponent<Graphic>(); }

void MeshEffect::MarkGraphic() const {
    if (Graphic* graphic = GetGraphic()) graphic->SetVerticesDirty();
}

}  // namespace tarvix::uikit
