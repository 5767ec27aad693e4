/*
 * Turns fog settings into global shader values, so materials need no fog data of their own.
 * DoRender does the publishing: it reads the fields afresh, takes the main camera's height and
 * packs both fog layers, the light and the colours into vectors. Update and Render both lead to
 * it, and the flags set by OnEnable and OnDisable decide whether it goes ahead. FogCtrl is
 * separate and writes to the engine's render settings instead.
 */
#include "world/lighting/ExponentialHeightFogCtrl.hpp"

#include <cmath>

#include "platform/engine/Camera.hpp"
#include "platform/engine/RenderSettings.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ExponentialHeightFogCtrl, "ExponentialHeightFogCtrl", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(FogCtrl, "FogCtrl", engine::ScriptBehaviour)

namespace {
// Density halves each time the camera rises by 1 / falloff above the layer's height. With density
// 0.02, falloff 0.2 and height 0, a camera at 10 gives 0.02 * 2^-2 = 0.005, and one at -5 gives
// 0.04.
float RayOriginTerm(float density, float falloff, float height, float cameraY) {
    return density * std::exp2(-(cameraY - height) * falloff);
}
}  // namespace

void ExponentialHeightFogCtrl::Render() {
    bRealEnable = true;
    DoRender();
}

void ExponentialHeightFogCtrl::DoRender() {
    if (!startRender || !bRealEnable) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    using engine::ShaderGlobals;
    const float y = camera->GetTransform()->Position().y;
    // A layer that is switched off is still published, with density 0, which makes its ray origin
    // term 0 too.
    const float d1 = fog01 ? fogDensity : 0;
    const float d2 = fog02 ? fogDensity2 : 0;
    core::Vector4 lightDirection(0, 0, 0, -1);
    if (dirLight) {
        ShaderGlobals::EnableKeyword("FOG_LIGHT");
        // Negated because the shader value points from the scene towards the light, while Forward
        // is the way the light shines.
        core::Vector3 toward = -dirLight->GetTransform()->Forward();
        lightDirection = {toward.x, toward.y, toward.z, directionalInscatteringStartDistance};
    } else {
        ShaderGlobals::DisableKeyword("FOG_LIGHT");
    }
    ShaderGlobals::SetVector("ExponentialFogParameters", {RayOriginTerm(d1, fogHeightFalloff, fogHeight, y),
                                                          fogHeightFalloff, 0, startDistance});
    ShaderGlobals::SetVector(
        "ExponentialFogParameters2",
        {RayOriginTerm(d2, fogHeightFalloff2, fogHeight2, y), fogHeightFalloff2, d2, fogHeight2});
    ShaderGlobals::SetVector("ExponentialFogParameters3", {d1, fogHeight, 0, 0});
    const core::Color& c = directionalInscatteringColor;
    const float k = directionalInscatteringIntensity;
    ShaderGlobals::SetVector("DirectionalInscatteringColor",
                             {k * c.r, k * c.g, k * c.b, directionalInscatteringExponent});
    ShaderGlobals::SetVector("InscatteringLightDirection", lightDirection);
    // The last component is the smallest share of the scene left visible: a maximum opacity of 1
    // gives 0.
    ShaderGlobals::SetVector("ExponentialFogColorParameter", {fogInscatteringColor.r, fogInscatteringColor.g,
                                                              fogInscatteringColor.b, 1 - fogMaxOpacity});
    ShaderGlobals::SetColor("fogInscatteringColor2", fogInscatteringColor2);
    ShaderGlobals::SetColor("fogInscatteringColor2Top", fogInscatteringColor2Top);
    ShaderGlobals::SetFloat("fogBaseColorCtrl", fogBaseColorCtrl);
    farColor.a = farColorCtrl * 0.002f;
    ShaderGlobals::SetColor("For1FarColor", farColor);
}

void ExponentialHeightFogCtrl::OnEnable() {
    bEnable = true;
    bRealEnable = false;
}

// Only the flags change; values already published stay in the shader globals.
void ExponentialHeightFogCtrl::OnDisable() {
    bEnable = false;
    bRealEnable = false;
}

void ExponentialHeightFogCtrl::Update() {
    DoRender();
    if (bEnable) bRealEnable = true;
}

void FogCtrl::Update() {
    engine::RenderSettings::SetFogDensity(fogDensity);
    engine::RenderSettings::SetFog(fog);
}

}  // namespace tarvix::world
