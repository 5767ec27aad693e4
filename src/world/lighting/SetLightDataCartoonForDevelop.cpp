/*
 * Pushes a light and shadow tone to shader globals every frame, without any request flag. It
 * writes the same light globals as SetGlobalSH9, so whichever publishes last decides what shaders
 * see.
 */
#include "world/lighting/SetLightDataCartoonForDevelop.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "world/lighting/VirtualLight.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SetLightDataCartoonForDevelop, "SetLightDataCartoonForDevelop", engine::ScriptBehaviour)

void SetLightDataCartoonForDevelop::PublishLight() const {
    PublishVirtualLight("VirtualDirectLight0", VirtualDirectLight0, "VirtualDirectLightColor0",
                        virtualDirectLightColor0, virtualDirectLightColor0Intensity);
}

void SetLightDataCartoonForDevelop::Update() {
    PublishLight();
    // The camera is looked up on this same object each frame; without one, only the globals are
    // published.
    if (auto* camera = GetComponent<engine::Camera>())
        camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    engine::ShaderGlobals::SetColor("_ShadowColor", _ShadowColor);
    engine::ShaderGlobals::SetFloat("_ShadowPower", _ShadowPower);
}

}  // namespace tarvix::world
