// UIParticleMask: a UI mask that hands its rectangle to the shared materials of the particles below.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Vector3.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/uikit/Mask.hpp"

namespace tarvix::ui {

// SetMask writes the mask's rectangle, in the viewport of the root canvas's world camera scaled to
// -1 … 1, as the vector "_Mask" (xMin, yMin, xMax, yMax) into the shared material of every particle
// renderer below it, inactive ones included. The materials are shared: every renderer that uses one
// sees the last rectangle written, so two masked panels showing the same material clip each other.
// Main thread only.
class UIParticleMask final : public uikit::Mask {
    TARVIX_OBJECT(UIParticleMask)

public:
    UIParticleMask() = default;

    // Collects the materials again and, with a camera, writes the rectangle into them.
    void SetMask();

    std::array<core::Vector3, 4> corners;  // the mask's world corners, then viewport points
    std::vector<core::Ref<engine::Material>>
        particleMaterials;             // shared materials below, from the last SetMask
    core::Ref<engine::Camera> camera;  // the root canvas's world camera, or null

protected:
    void OnEnable() override;

private:
    engine::Camera* FindCamera() const;
};

}  // namespace tarvix::ui
