/*
 * Renders the scene as seen from below a mirror plane and hands the result to the surface's
 * material. A draw request passes through WaterTileBeingRendered to RenderHelpCameras, which
 * decides whether this camera still needs a render this frame, makes the reflection camera and its
 * texture if needed, and calls RenderReflectionFor. That step mirrors the view matrix, bends the
 * near plane onto the surface and renders. The served list lasts until LateUpdate clears it; the
 * camera and texture last until OnDestroy.
 */
#include "world/rendering/PlanarReflection.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/LayerNames.hpp"
#include "platform/engine/RenderSettings.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/Skybox.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MirrorReflectionEx, "MirrorReflectionEx", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(MirrorReflection, "MirrorReflection", engine::ScriptBehaviour)

using core::Matrix4x4;
using core::Vector3;
using core::Vector4;
using engine::Camera;
using engine::EngineObject;

namespace {

constexpr int32_t kWaterLayer = 4;

engine::CameraClearFlags SkyOrSolid(bool sky) {
    return sky ? engine::CameraClearFlags::Skybox : engine::CameraClearFlags::SolidColor;
}

// Flips the pitch and keeps yaw and roll: (30, 90, 0) becomes (-30, 90, 0).
void FaceMirrored(engine::Transform& reflection, const Camera& cam) {
    Vector3 euler = cam.GetTransform()->EulerAngles();
    reflection.SetEulerAngles({-euler.x, euler.y, euler.z});
}

}  // namespace

void PlanarReflection::setMaterial() {
    auto* renderer = GetGameObject()->GetComponent<engine::Renderer>();
    m_SharedMaterial = renderer ? renderer->SharedMaterial() : nullptr;
}

void PlanarReflection::WaterTileBeingRendered(engine::Transform*, Camera* currentCam) {
    if (!EngineObject::IsAlive(currentCam)) return;
    RenderHelpCameras(currentCam);
    // Runs after the render step because the first request creates the camera and texture there.
    // It also runs when the camera was already served, which simply binds the same texture again.
    if (EngineObject::IsAlive(m_ReflectionCamera.get()) && EngineObject::IsAlive(m_SharedMaterial.get())) {
        m_SharedMaterial->SetTexture(reflectionSampler,
                                     core::Ref<engine::Texture>(m_ReflectionCamera->TargetTexture()));
    }
}

void PlanarReflection::RenderHelpCameras(Camera* currentCam) {
    // Rendering the reflection can itself trigger draw requests; without the m_rendering test
    // these would recurse.
    if (m_rendering || !EngineObject::IsAlive(currentCam)) return;
    if (!m_HelperCameras) m_HelperCameras.emplace();
    auto entry = std::find_if(m_HelperCameras->begin(), m_HelperCameras->end(),
                              [&](const auto& served) { return served.first.get() == currentCam; });
    if (entry == m_HelperCameras->end())
        entry = m_HelperCameras->insert(m_HelperCameras->end(), {core::Ref<Camera>(currentCam), false});
    if (entry->second && !UpdateSceneView) return;
    if (!EngineObject::IsAlive(m_ReflectionCamera.get())) CreateReflectionCameraFor(currentCam);
    // Holds its own reference, since a script clearing the list during the render would invalidate
    // `entry` and drop the list's reference.
    core::Ref<Camera> served = entry->first;
    RenderReflectionFor(currentCam, m_ReflectionCamera.get());
    // The render may have reached scripts that changed the list: look the camera up again.
    entry = std::find_if(m_HelperCameras->begin(), m_HelperCameras->end(),
                         [&](const auto& found) { return found.first == served; });
    if (entry != m_HelperCameras->end()) entry->second = true;
}

void PlanarReflection::LateUpdate() {
    if (m_HelperCameras) m_HelperCameras->clear();
}

void PlanarReflection::OnDestroy() {
    if (m_ReflectionCamera) {
        if (DestroysCameraAtOnce()) {
            EngineObject::DestroyImmediate(m_ReflectionCamera.get());
        } else {
            EngineObject::Destroy(m_ReflectionCamera.get());
        }
    }
    // The member is dropped whichever way the camera was destroyed, so nothing here reaches it
    // while a deferred destruction is pending.
    m_ReflectionCamera = nullptr;
    engine::RenderTexture::ReleaseTemporary(m_ReflectionRT.get());
    m_ReflectionRT = nullptr;
}

// A surface "Lake" seen by camera "Main" looks for "LakeReflectionMain" and reuses that object,
// adding a camera component if it has none.
void PlanarReflection::CreateReflectionCameraFor(Camera* cam) {
    std::string name = GetGameObject()->Name() + "Reflection" + cam->GetGameObject()->Name();
    engine::GameObject* object = engine::GameObject::Find(name);
    core::Ref<engine::GameObject> made;
    if (!object) {
        made = core::MakeRef<engine::GameObject>(name);
        object = made.get();
    }
    core::Ref<Camera> reflection(object->GetComponent<Camera>());
    if (!reflection) reflection = object->AddComponent<Camera>();
    reflection->SetBackgroundColor(clearColor);
    reflection->SetClearFlags(SkyOrSolid(reflectSkybox));
    SetStandardCameraParameter(*reflection, reflectionMask);
    // A reused camera that already has a target keeps it, and m_ReflectionRT is then left as it
    // was.
    if (!reflection->TargetTexture()) CreateTextureFor(*cam, *reflection);
    m_ReflectionCamera = reflection;
}

void PlanarReflection::SetStandardCameraParameter(Camera& camera, int32_t mask) const {
    // NameToLayer can give a negative number, and shifting by that would be undefined, so the mask
    // is then used unchanged.
    int32_t water = engine::LayerNames::NameToLayer("Water");
    camera.SetCullingMask(water >= 0 ? mask & ~(1 << water) : mask);
    camera.SetBackgroundColor({0, 0, 0, 1});
    // The camera is rendered by hand from RenderReflectionFor, so it must not also render on its
    // own.
    camera.SetEnabled(false);
}

void PlanarReflection::CreateTextureFor(Camera& cam, Camera& reflection) {
    // A texture taken for an earlier, destroyed reflection camera goes back first.
    engine::RenderTexture::ReleaseTemporary(m_ReflectionRT.get());
    // Half size, rounded down: 1919 pixels give 959. One pixel would give 0, which the max below
    // lifts to 1.
    auto width = static_cast<int32_t>(std::floor(static_cast<float>(cam.PixelWidth()) * 0.5f));
    auto height = static_cast<int32_t>(std::floor(static_cast<float>(cam.PixelHeight()) * 0.5f));
    m_ReflectionRT = engine::RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 24);
    PrepareTexture(*m_ReflectionRT);
    reflection.SetTargetTexture(m_ReflectionRT);
}

void MirrorReflectionEx::PrepareTexture(engine::RenderTexture& texture) const {
    texture.SetUseMipMap(false);
    texture.SetAutoGenerateMips(false);
    texture.SetName("MirrorReflectionEx");
}

// Changes global render settings around one render: culling direction and, on request, the pixel
// light count. Both are set back at the end, so an early return added after they are changed would
// leak them into later rendering.
void PlanarReflection::RenderReflectionFor(Camera* cam, Camera* reflectCamera) {
    if (!EngineObject::IsAlive(reflectCamera)) return;
    // A live material without the sampler property could not show the result, so the render is
    // skipped. With no live material the render still goes ahead.
    if (EngineObject::IsAlive(m_SharedMaterial.get()) && !m_SharedMaterial->HasProperty(reflectionSampler))
        return;
    int32_t oldPixelLightCount = engine::RenderSettings::PixelLightCount();
    if (m_DisablePixelLights) engine::RenderSettings::SetPixelLightCount(0);
    reflectCamera->SetCullingMask(reflectionMask & ~(1 << kWaterLayer));
    reflectCamera->SetDepthTextureMode(engine::DepthTextureMode::None);
    reflectCamera->SetBackgroundColor({0, 0, 0, 1});
    reflectCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    reflectCamera->SetBackgroundColor(clearColor);
    reflectCamera->SetClearFlags(SkyOrSolid(reflectSkybox));
    if (reflectSkybox) {
        if (auto* sky = cam->GetGameObject()->GetComponent<engine::Skybox>()) {
            engine::GameObject* reflectionObject = reflectCamera->GetGameObject();
            auto* ownSky = reflectionObject->GetComponent<engine::Skybox>();
            if (!ownSky) ownSky = reflectionObject->AddComponent<engine::Skybox>().get();
            ownSky->SetSkyMaterial(core::Ref<engine::Material>(sky->SkyMaterial()));
        }
    }
    // A mirror matrix reverses the winding of triangles, so without this the front faces would be
    // culled.
    engine::RenderSettings::SetInvertCulling(true);
    engine::Transform& reflection = *reflectCamera->GetTransform();
    FaceMirrored(reflection, *cam);
    reflection.SetPosition(cam->GetTransform()->Position());

    Vector3 pos = GetTransform()->Position();
    Vector3 normal = GetTransform()->Up();
    // The offset shifts the mirror plane along the normal. For a surface at y = 2 facing up with
    // offset 0.07, d is -2.07; a camera at y = 10 is mirrored to 2 * 2.07 - 10 = -5.86.
    Vector4 plane{normal.x, normal.y, normal.z, -Vector3::Dot(pos, normal) - clipPlaneOffset};
    Matrix4x4 mirror = CalculateReflectionMatrix(plane);
    m_Oldpos = cam->GetTransform()->Position();
    Vector3 reflectedPosition = mirror.MultiplyPoint(m_Oldpos);
    // World points are mirrored first and then taken into the source camera's view. This must
    // precede CameraSpacePlane, which reads the matrix back from the reflection camera.
    reflectCamera->SetWorldToCameraMatrix(cam->WorldToCameraMatrix() * mirror);
    Vector4 clipPlane = CameraSpacePlane(reflectCamera, pos, normal, 1.0f);
    reflectCamera->SetProjectionMatrix(CalculateObliqueMatrix(cam->ProjectionMatrix(), clipPlane));
    reflection.SetPosition(reflectedPosition);
    FaceMirrored(reflection, *cam);

    m_rendering = true;
    reflectCamera->Render();
    m_rendering = false;
    engine::RenderSettings::SetInvertCulling(false);
    if (m_DisablePixelLights) engine::RenderSettings::SetPixelLightCount(oldPixelLightCount);
}

// A `sideSign` of -1 would turn the plane to face the other way. The normal goes through
// MultiplyVector, as a direction must not pick up the camera's translation.
Vector4 PlanarReflection::CameraSpacePlane(Camera* cam, const Vector3& pos, const Vector3& normal,
                                           float sideSign) const {
    Vector3 offsetPos = pos + normal * clipPlaneOffset;
    Matrix4x4 worldToCamera = cam->WorldToCameraMatrix();
    Vector3 cpos = worldToCamera.MultiplyPoint(offsetPos);
    Vector3 cnormal = worldToCamera.MultiplyVector(normal).Normalized() * sideSign;
    return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}

// Computes p - 2 * (n·p + d) * n in matrix form, which mirrors correctly only if (a, b, c) has
// unit length.
Matrix4x4 PlanarReflection::CalculateReflectionMatrix(const Vector4& plane) {
    float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    Matrix4x4 r = Matrix4x4::Identity();
    r.SetRow(0, {1 - 2 * a * a, -2 * a * b, -2 * a * c, -2 * a * d});
    r.SetRow(1, {-2 * b * a, 1 - 2 * b * b, -2 * b * c, -2 * b * d});
    r.SetRow(2, {-2 * c * a, -2 * c * b, 1 - 2 * c * c, -2 * c * d});
    r.SetRow(3, {0, 0, 0, 1});
    return r;
}

// Indices 2, 6, 10 and 14 are the third row, 3, 7, 11 and 15 the fourth. The third row becomes c
// minus the fourth, so a point on the clip plane (c·p = 0) gets z = -w, the near plane. The factor
// 2 / dot makes c·q = 2, so the view corner q, with w = 1, gets z = 2 - 1 = 1 and stays on the far
// plane.
Matrix4x4 PlanarReflection::CalculateObliqueMatrix(const Matrix4x4& projection, const Vector4& clipPlane) {
    Vector4 q = projection.Inverse() * Vector4(Sgn(clipPlane.x), Sgn(clipPlane.y), 1.0f, 1.0f);
    Vector4 c = clipPlane * (2.0f / Vector4::Dot(clipPlane, q));
    Matrix4x4 oblique = projection;
    oblique[2] = c.x - projection[3];
    oblique[6] = c.y - projection[7];
    oblique[10] = c.z - projection[11];
    oblique[14] = c.w - projection[15];
    return oblique;
}

}  // namespace tarvix::world
