/*
 * Renders the scene's depth from an orthographic camera into a texture and publishes it through
 * global shader values. Each LateUpdate prepares camera and texture, places the camera, renders,
 * publishes and then applies the filtering keywords. The camera's own transform feeds the
 * published matrices, so placing comes before rendering and rendering before publishing. OnDisable
 * releases the texture, and the next LateUpdate makes a new one.
 */
#include "world/rendering/ShadowMap.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ShadowMap, "ShadowMap", engine::ScriptBehaviour)

using engine::ShaderGlobals;

// Each of the first three rows becomes 0.5 * v + 0.5, so -1 gives 0, 0 gives 0.5 and 1 gives 1.
// The last row stays that of the identity, which leaves w unchanged.
core::Matrix4x4 ClipToTextureMatrix() {
    core::Matrix4x4 bias = core::Matrix4x4::Identity();
    for (int i = 0; i < 3; ++i) {
        bias.At(i, i) = 0.5f;
        bias.At(i, 3) = 0.5f;
    }
    return bias;
}

void PublishShadowMap(const engine::Camera& camera, const core::Matrix4x4& biasMatrix, float bias,
                      float strength) {
    core::Matrix4x4 view = camera.WorldToCameraMatrix();
    // Applied right to left: world to view, view to clip, clip to texture space. Another order
    // would give wrong map coordinates.
    ShaderGlobals::SetMatrix("_depthVPBias", biasMatrix * camera.ProjectionMatrix() * view);
    ShaderGlobals::SetMatrix("_depthV", view);
    ShaderGlobals::SetTexture(kShadowMapProperty, core::Ref<engine::Texture>(camera.TargetTexture()));
    ShaderGlobals::SetFloat("_bias", bias);
    ShaderGlobals::SetFloat("_strength", 1 - strength);
    ShaderGlobals::SetFloat("_farplaneScale", 1 / camera.FarClipPlane());
}

void ShadowMap::OnEnable() { ShaderGlobals::EnableKeyword("_SCENE_SHADOW2"); }

void ShadowMap::OnDisable() {
    ShaderGlobals::DisableKeyword("_SCENE_SHADOW2");
    if (!depthTexture) return;
    // The camera lets go of the texture before it is destroyed, so it keeps no dead render target.
    if (engine::EngineObject::IsAlive(depthCamera.get())) depthCamera->SetTargetTexture(nullptr);
    engine::EngineObject::DestroyImmediate(depthTexture.get());
    depthTexture = nullptr;
}

void ShadowMap::LateUpdate() {
    if (!engine::EngineObject::IsAlive(depthCamera.get())) {
        depthCamera = GetGameObject()->GetComponent<engine::Camera>();
        if (!depthCamera) return;
        // A disabled camera does not draw by itself; the explicit Render call below is what fills
        // the map.
        depthCamera->SetEnabled(false);
    }
    if (!engine::EngineObject::IsAlive(shader.get())) shader = engine::Shader::Find("Hidden/ShadowMap");
    depthCamera->SetOrthographic(true);
    depthCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    depthCamera->SetBackgroundColor({1, 1, 1, 1});
    // TextureSize is read only here, so a change shows after the component has been disabled and
    // enabled again.
    if (!depthTexture) {
        int32_t size = TextureSize == TEXTURESIZE::S1024 ? 1024 : 512;
        depthTexture =
            core::MakeRef<engine::RenderTexture>(size, size, 16, engine::RenderTextureFormat::ARGB32);
        depthTexture->SetName("ShadowMap depthTexture");
        depthTexture->SetUseMipMap(false);
    }
    depthCamera->SetTargetTexture(depthTexture);
    depthCamera->SetReplacementShader(shader, "RenderType");
    depthCamera->SetEnabled(false);

    biasMatrix = ClipToTextureMatrix();
    depthCamera->SetCullingMask(casterLayer);
    if (engine::EngineObject::IsAlive(target.get())) {
        // Backs off half the far distance so that the target sits mid-range: with far 100, forward
        // (0,0,1), target at the origin and offset (0,1,0), the camera goes to (0,1,-50).
        GetTransform()->SetPosition(target->Position() + offset -
                                    GetTransform()->Forward() * (depthCamera->FarClipPlane() / 2));
    }
    depthCamera->Render();
    PublishShadowMap(*depthCamera, biasMatrix, Bias, Strength);
    ApplyFiltering();
}

void ShadowMap::ApplyFiltering() {
    // Start sets oldHardShadow to the opposite of hardShadow, so the first call after it passes
    // this test and sets both keywords.
    if (hardShadow == oldHardShadow) return;
    if (hardShadow) {
        ShaderGlobals::EnableKeyword("HARD_SHADOW");
        ShaderGlobals::DisableKeyword("SOFT_SHADOW_4Samples");
    } else {
        ShaderGlobals::EnableKeyword("SOFT_SHADOW_4Samples");
        ShaderGlobals::DisableKeyword("HARD_SHADOW");
    }
    oldHardShadow = hardShadow;
}

}  // namespace tarvix::world
