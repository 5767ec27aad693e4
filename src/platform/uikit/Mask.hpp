// Mask: limits the drawing of the graphics below it to the shape of its own graphic.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/uikit/RaycastFilter.hpp"

namespace tarvix::uikit {

class Graphic;

// Works through the stencil buffer: its graphic draws with a material that writes the mask's bit
// (bit d, d the number of enabled masks above it), the maskable graphics below draw only where every
// bit of their depth is set, and after them the mask's graphic draws again with the unmask material,
// which takes its bit back. A point outside its rectangle is no valid ray cast location for the
// graphics below. Enabling, disabling and a change of showMaskGraphic mark every graphic at and below
// the object to rebuild its material. Main thread only.
class Mask : public engine::ScriptBehaviour, public RaycastFilter {
    TARVIX_OBJECT(Mask)

public:
    Mask() = default;

    // False: the mask's graphic writes the stencil but no colour.
    bool ShowMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show);
    // Enabled on an active object with an enabled graphic beside it.
    bool MaskEnabled() const;
    Graphic* GetGraphic() const;

    bool IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const override;

    // The material its graphic draws with, made from `base`; releases the one made before.
    engine::Material* ModifyMaterial(engine::Material* base);
    // The material that undoes the mask after the graphics below; null until ModifyMaterial ran.
    engine::Material* UnmaskMaterial() const { return m_unmaskMaterial; }

    // The number of enabled masks on `from` and its ancestors, up to the canvas that sorts on its own.
    static int32_t CountMasks(const engine::Transform& from);

protected:
    void OnEnable() override { MarkBelow(); }
    void OnDisable() override;

private:
    void MarkBelow() const;
    void ReleaseMaterials();

    bool m_showMaskGraphic = true;                 // the mask's graphic is visible
    engine::Material* m_maskMaterial = nullptr;    // shared stencil-writing copy, or null
    engine::Material* m_unmaskMaterial = nullptr;  // shared stencil-clearing copy, or null
};

}  // namespace tarvix::uikit
