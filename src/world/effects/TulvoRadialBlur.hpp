// TulvoRadialBlur: the camera's radial (zoom) blur about a centre in normalised screen coordinates.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "world/effects/TulvoImageEffectBase.hpp"

namespace tarvix::world {

// On each rendered image: publishes "_BlurStrength", "_BlurWidth" and "_Center" on its material,
// applies the material iteration - 1 times to the source in place (through a temporary texture and
// a copy back), then draws the source into the destination through it, every pass in order.
// Without a shader (or a source image) the image passes through unchanged. Main thread only.
class TulvoRadialBlur final : public TulvoImageEffectBase, public engine::RenderImageFilter {
    TARVIX_OBJECT(TulvoRadialBlur)

public:
    TulvoRadialBlur() = default;

    int32_t iteration = 1;             // blur passes
    float blurStrength = 2.2f;         // "_BlurStrength"
    float blurWidth = 1;               // "_BlurWidth"
    core::Vector2 center{0.5f, 0.5f};  // "_Center", normalised screen coordinates

    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

protected:
    // Replaces the base's checks: only a missing shader is reported.
    void Start() override;
};

}  // namespace tarvix::world
