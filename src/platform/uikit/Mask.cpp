/*
 * Builds the pair of stencil materials with which a mask marks its shape and later takes the mark
 * back. ModifyMaterial derives both from the number of enabled masks above, and the mask holds
 * them until the next call or until it is disabled. Changes here do not rebuild anything directly:
 * MarkBelow marks the graphics, whose next material update counts the masks anew.
 */
#include "platform/uikit/Mask.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/Graphic.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/StencilMaterials.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Mask, "Engine.UI.Mask", engine::ScriptBehaviour)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Mask>();
    engine::detail::MemberDecl<Mask>().Property("showMaskGraphic", &Mask::ShowMaskGraphic,
                                                &Mask::SetShowMaskGraphic);
    return true;
}();

using engine::StencilCompare;
using engine::StencilOperation;
using engine::StencilState;
}  // namespace

void Mask::SetShowMaskGraphic(bool show) {
    if (show == m_showMaskGraphic) return;
    m_showMaskGraphic = show;
    MarkBelow();
}

Graphic* Mask::GetGraphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const {
    Graphic* graphic = GetGraphic();
    return IsActiveAndEnabled() && graphic && graphic->IsActiveAndEnabled();
}

bool Mask::IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    // A mask that is not in effect accepts every point; one in effect without a RectTransform
    // accepts none.
    return !MaskEnabled() ||
           (rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screen, camera));
}

int32_t Mask::CountMasks(const engine::Transform& from) {
    int32_t count = 0;
    for (const engine::Transform* level = &from; level; level = level->Parent()) {
        const engine::GameObject& object = *level->GetGameObject();
        auto* mask = object.GetComponent<Mask>();
        // Counted before the canvas test, so a mask on the same object as the ending canvas is
        // included.
        if (mask && mask->MaskEnabled()) ++count;
        auto* canvas = object.GetComponent<Canvas>();
        if (canvas && (canvas->IsRootCanvas() || canvas->OverrideSorting())) break;
    }
    return count;
}

engine::Material* Mask::ModifyMaterial(engine::Material* base) {
    // Comes before the early return, so a mask that went out of effect keeps no old materials.
    ReleaseMaterials();
    if (!MaskEnabled() || !base) return base;
    const engine::Transform* parent = GetTransform()->Parent();
    // Counting starts at the parent because this mask must not count itself; a mask without masks
    // above gets depth 0 and bit 1.
    int32_t depth = parent ? CountMasks(*parent) : 0;
    int32_t bit = 1 << depth;
    StencilState write{
        .enabled = true, .operation = StencilOperation::Replace, .writesColor = m_showMaskGraphic};
    StencilState unmask{.enabled = true, .operation = StencilOperation::Replace, .writesColor = false};
    if (depth == 0) {
        write.reference = 1;
        unmask.reference = 1;
        unmask.operation = StencilOperation::Zero;
    } else {
        // At depth 2 the bit is 4: the reference 7 is compared under read mask 3, so it passes
        // only where both outer masks wrote, and then stores 7.
        write.reference = bit | (bit - 1);
        write.compare = StencilCompare::Equal;
        write.readMask = bit - 1;
        write.writeMask = bit | (bit - 1);
        // Undoes that step: at depth 2 it writes 3 through write mask 7, which clears bit 4 and
        // keeps the bits of the outer masks.
        unmask.reference = bit - 1;
        unmask.compare = StencilCompare::Equal;
        unmask.readMask = bit - 1;
        unmask.writeMask = bit | (bit - 1);
    }
    m_maskMaterial = StencilMaterials::Add(base, write);
    m_unmaskMaterial = StencilMaterials::Add(base, unmask);
    return m_maskMaterial;
}

void Mask::ReleaseMaterials() {
    StencilMaterials::Remove(m_maskMaterial);
    StencilMaterials::Remove(m_unmaskMaterial);
    m_maskMaterial = nullptr;
    m_unmaskMaterial = nullptr;
}

void Mask::OnDisable() {
    ReleaseMaterials();
    MarkBelow();
}

void Mask::MarkBelow() const {
    if (!GetGameObject()) return;
    // Every graphic below needs the mark because its stencil depth, and with it its material,
    // depends on this mask.
    for (const core::Ref<engine::Component>& graphic :
         GetGameObject()->GetComponentsInChildren(Graphic::StaticType(), true))
        static_cast<Graphic*>(graphic.get())->SetMaterialDirty();
}

}  // namespace tarvix::uikit
