// MeshEffect: base of the components that change a graphic's mesh after the graphic built it.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/MeshBuilder.hpp"

namespace tarvix::uikit {

class Graphic;

// Sits on the graphic's object; the canvas rebuild calls ModifyMesh on every enabled effect after the
// graphic's own mesh, in component order. Enabling or disabling an effect marks the graphic's
// vertices changed.
class MeshEffect : public engine::ScriptBehaviour {
    TARVIX_OBJECT(MeshEffect)

public:
    virtual void ModifyMesh(MeshBuilder& mesh) = 0;
    // The graphic on the same object, or null.
    Graphic* GetGraphic() const;

protected:
    MeshEffect() = default;

    void OnEnable() override { MarkGraphic(); }
    void OnDisable() override { MarkGraphic(); }
    // Marks the graphic's vertices changed, when there is one.
    void MarkGraphic() const;
};

}  // namespace tarvix::uikit
