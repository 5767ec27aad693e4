/*
 * Turns the mask's rectangle into viewport coordinates and writes it as one vector into the
 * particle materials below. Each enable, and each further call of SetMask, looks up camera and
 * materials afresh and then computes the rectangle once. Later movement of the mask or camera
 * shows only after another SetMask.
 */
#include "ui/effects/UIParticleMask.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ParticleSystemRenderer.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/Image.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIParticleMask, "UIParticleMask", uikit::Mask)

void UIParticleMask::OnEnable() {
    Mask::OnEnable();
    SetMask();
}

engine::Camera* UIParticleMask::FindCamera() const {
    auto* image = GetComponent<uikit::Image>();
    uikit::Canvas* canvas = image ? image->GetCanvas() : nullptr;
    uikit::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    return root ? root->WorldCamera() : nullptr;
}

void UIParticleMask::SetMask() {
    camera = core::Ref<engine::Camera>(FindCamera());
    particleMaterials.clear();
    // A material shared by two renderers is listed twice, which only writes the same vector again.
    for (const core::Ref<engine::Component>& found :
         GetGameObject()->GetComponentsInChildren(engine::ParticleSystemRenderer::StaticType(), true))
        if (engine::Material* shared =
                static_cast<engine::ParticleSystemRenderer*>(found.get())->SharedMaterial())
            particleMaterials.emplace_back(shared);
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    // Returning here leaves corners and the materials' "_Mask" as they were, although the material
    // list is already new.
    if (!engine::EngineObject::IsAlive(camera.get()) || !rect) return;
    corners = rect->GetWorldCorners();
    for (core::Vector3& corner : corners) corner = camera->WorldToViewportPoint(corner);
    // Viewport 0 to 1 becomes -1 to 1: x from 0.25 to 0.75 gives -0.5 to 0.5.
    const core::Vector4 mask{2 * corners[0].x - 1, 2 * corners[0].y - 1, 2 * corners[2].x - 1,
                             2 * corners[2].y - 1};
    for (const core::Ref<engine::Material>& material : particleMaterials) material->SetVector("_Mask", mask);
}

}  // namespace tarvix::ui
