// MaskableGraphic: a graphic that the masks and rectangle masks above it clip.
#pragma once

#include <optional>

#include "platform/uikit/Graphic.hpp"

namespace tarvix::uikit {

// Stencil depth: the number of enabled masks on its object and above, up to the canvas that sorts on
// its own. At depth 0 (outside every mask) it draws with its plain material; deeper, with a shared
// stencil copy that draws only where the stencil holds all bits below 1 << depth ((1 << depth) - 1,
// compared equal under that read mask, written nowhere). A graphic that carries an enabled mask itself
// is drawn by that mask's material instead. The stencil copy is worked out again whenever the material
// is marked changed.
class MaskableGraphic : public Graphic {
    TARVIX_OBJECT(MaskableGraphic)

public:
    // False: no mask or rectangle mask clips it.
    bool Maskable() const { return m_maskable; }
    void SetMaskable(bool maskable);
    int32_t StencilDepth() const;
    // The world rectangle the rectangle masks above it clip to; nothing when none does.
    std::optional<core::Rect> ClipRect() const;

    engine::Material* MaterialForRendering() override;

protected:
    MaskableGraphic() = default;

    void UpdateMaterial() override;
    void OnDisable() override;

    // The stencil copy for `base` at `depth` (> 0), counted in the shared cache. A kind that clips the
    // other way overrides it.
    virtual engine::Material* StencilMaterialFor(engine::Material* base, int32_t depth);
    // The stencil values that test all bits below 1 << depth with `compare`, keep the buffer and
    // write no bit.
    static engine::StencilState DepthStencil(int32_t depth, engine::StencilCompare compare);

private:
    void ReleaseStencil();

    bool m_maskable = true;                         // masks apply
    engine::Material* m_stencilMaterial = nullptr;  // counted shared copy, or null
    engine::Material* m_renderMaterial = nullptr;   // what it draws with after the last update
};

}  // namespace tarvix::uikit
