/*
 * Chooses the material a graphic draws with under masks. UpdateMaterial runs when the material is
 * marked, counts the masks and takes either a stencil copy or the material of the mask on the same
 * object. The copy is held until the next update or until the graphic is disabled.
 */
#include "platform/uikit/MaskableGraphic.hpp"

#include "platform/uikit/Mask.hpp"
#include "platform/uikit/RectMask.hpp"
#include "platform/uikit/StencilMaterials.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(MaskableGraphic, "Engine.UI.MaskableGraphic", Graphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::detail::MemberDecl<MaskableGraphic>().Property("maskable", &MaskableGraphic::Maskable,
                                                           &MaskableGraphic::SetMaskable);
    return true;
}();
}  // namespace

void MaskableGraphic::SetMaskable(bool maskable) {
    if (maskable == m_maskable) return;
    m_maskable = maskable;
    SetMaterialDirty();
}

// Depth 0 for an unmaskable graphic makes UpdateMaterial skip the stencil copy.
int32_t MaskableGraphic::StencilDepth() const { return m_maskable ? Mask::CountMasks(*GetTransform()) : 0; }

std::optional<core::Rect> MaskableGraphic::ClipRect() const {
    return m_maskable ? RectMask::ClipOf(*GetTransform()) : std::nullopt;
}

engine::Material* MaskableGraphic::MaterialForRendering() {
    // Handles a pending mark first, so a caller that asks before the rebuild does not get an
    // outdated material.
    RefreshMaterial();
    return m_renderMaterial ? m_renderMaterial : GetMaterial();
}

engine::StencilState MaskableGraphic::DepthStencil(int32_t depth, engine::StencilCompare compare) {
    // Depth 3 gives 7, the bits 1, 2 and 4 of three nested masks.
    int32_t bits = (1 << depth) - 1;
    return {.enabled = true,
            .reference = bits,
            .compare = compare,
            .operation = engine::StencilOperation::Keep,
            .readMask = bits,
            .writeMask = 0};
}

engine::Material* MaskableGraphic::StencilMaterialFor(engine::Material* base, int32_t depth) {
    return StencilMaterials::Add(base, DepthStencil(depth, engine::StencilCompare::Equal));
}

void MaskableGraphic::UpdateMaterial() {
    ReleaseStencil();
    engine::Material* material = GetMaterial();
    auto* ownMask = GetComponent<Mask>();
    bool masked = ownMask && ownMask->MaskEnabled();
    int32_t depth = StencilDepth();
    // The depth includes a mask on this very object, whose bit is not yet written when its graphic
    // draws, so such a graphic must not get the plain stencil copy.
    if (!masked && depth > 0) {
        m_stencilMaterial = StencilMaterialFor(material, depth);
        material = m_stencilMaterial;
    }
    if (masked) material = ownMask->ModifyMaterial(material);
    m_renderMaterial = material;
}

void MaskableGraphic::ReleaseStencil() {
    StencilMaterials::Remove(m_stencilMaterial);
    m_stencilMaterial = nullptr;
    // It may point to the copy just given up, so both are cleared together.
    m_renderMaterial = nullptr;
}

void MaskableGraphic::OnDisable() {
    ReleaseStencil();
    Graphic::OnDisable();
}

}  // namespace tarvix::uikit
