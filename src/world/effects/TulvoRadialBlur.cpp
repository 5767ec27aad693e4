/*
 * Blurs the camera image in repeated passes through one material, whose parameters are copied from
 * the public fields for each image.
 */
#include "world/effects/TulvoRadialBlur.hpp"

#include "platform/core/Vector4.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/assets/RenderTexture.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(TulvoRadialBlur, "TulvoRadialBlur", TulvoImageEffectBase)

void TulvoRadialBlur::Start() {
    // Leaves the component enabled; OnRenderImage then copies the image unblurred.
    if (!shader) engine::EngineLog::LogError("shader missing!");
}

void TulvoRadialBlur::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    if (!shader || !source) return engine::RenderCalls::Blit(source, destination);
    engine::Material* blur = material();
    blur->SetFloat("_BlurStrength", blurStrength);
    blur->SetFloat("_BlurWidth", blurWidth);
    blur->SetVector("_Center", {center.x, center.y, 0, 0});
    // Starts at 1 because the closing Blit is also a pass: iteration 3 gives two round trips here
    // plus that one; 1 or less gives just that one.
    for (int32_t pass = 1; pass < iteration; ++pass) {
        const core::Ref<engine::RenderTexture> scratch =
            engine::RenderTexture::GetTemporary(source->Width(), source->Height());
        engine::RenderCalls::Blit(source, scratch.get(), blur);
        engine::RenderCalls::Blit(scratch.get(), source);
        engine::RenderTexture::ReleaseTemporary(scratch.get());
    }
    engine::RenderCalls::Blit(source, destination, blur);
}

}  // namespace tarvix::world
