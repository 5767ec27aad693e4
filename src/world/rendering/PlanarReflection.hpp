// PlanarReflection: a flat surface's live mirror image, rendered by a hidden reflection camera into a
// half-resolution texture that the surface's material samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

// Sits on the surface's object next to its renderer. The first draw request for a camera makes the
// reflection camera "<own name>Reflection<camera name>" (found again by name, so same-named surfaces
// reflecting for one camera share it and its texture); a destroyed one counts as none and is made
// anew. Each camera gets one reflection render a frame (every request with UpdateSceneView); a draw
// request arriving while a reflection renders is refused. Main thread only.
class PlanarReflection : public engine::ScriptBehaviour, public engine::CameraCallbacks {
public:
    // Stores the shared material of the renderer on the own object.
    void setMaterial();
    // Renders for `currentCam` (nothing for null) and hands the reflection to the material.
    void WaterTileBeingRendered(engine::Transform* tr, engine::Camera* currentCam);
    void RenderHelpCameras(engine::Camera* currentCam);
    // The draw request: the engine calls it each time a camera is about to draw the surface.
    void OnWillRenderObject() override { WaterTileBeingRendered(GetTransform(), ReflectedCamera()); }
    // The end-of-frame reset: every camera may be served again.
    void LateUpdate() override;

    // The matrix mirroring points in the plane (a, b, c, d).
    static core::Matrix4x4 CalculateReflectionMatrix(const core::Vector4& plane);
    // `projection` with its near plane replaced by the camera-space plane `clipPlane`.
    static core::Matrix4x4 CalculateObliqueMatrix(const core::Matrix4x4& projection,
                                                  const core::Vector4& clipPlane);
    static float Sgn(float a) { return a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f); }
    // The plane through `pos` (pushed clipPlaneOffset along `normal`) in `cam`'s camera space.
    core::Vector4 CameraSpacePlane(engine::Camera* cam, const core::Vector3& pos, const core::Vector3& normal,
                                   float sideSign) const;

    int32_t reflectionMask = -1;                       // layers the reflection may draw
    core::Color clearColor{0.5f, 0.5f, 0.5f, 1};       // background without the sky
    bool reflectSkybox = true;                         // clear with the sky, else with clearColor
    bool m_DisablePixelLights = false;                 // render the reflection without per-pixel lights
    bool UpdateSceneView = false;                      // re-render on every draw request
    float clipPlaneOffset = 0.07f;                     // push of the clipping plane along the normal
    std::string reflectionSampler = "_ReflectionTex";  // material property of the reflection
    core::Vector3 m_Oldpos;                            // source camera position at the last render
    core::Ref<engine::Camera> m_ReflectionCamera;      // made on first need
    core::Ref<engine::RenderTexture> m_ReflectionRT;   // borrowed from the temporary pool
    core::Ref<engine::Material> m_SharedMaterial;      // the surface renderer's shared material
    // Cameras already served this frame; made on first use.
    std::optional<std::vector<std::pair<core::Ref<engine::Camera>, bool>>> m_HelperCameras;

protected:
    PlanarReflection() = default;

    void Start() override { setMaterial(); }
    void OnEnable() override { setMaterial(); }
    void OnDestroy() override;
    // The camera a draw request reflects for.
    virtual engine::Camera* ReflectedCamera() const = 0;
    // Whether the reflection camera goes at once (else at the end of the frame) on destruction.
    virtual bool DestroysCameraAtOnce() const = 0;
    // Names the reflection texture and switches its mips off.
    virtual void PrepareTexture(engine::RenderTexture& texture) const = 0;

private:
    void CreateReflectionCameraFor(engine::Camera* cam);
    void SetStandardCameraParameter(engine::Camera& camera, int32_t mask) const;
    void CreateTextureFor(engine::Camera& cam, engine::Camera& reflection);
    void RenderReflectionFor(engine::Camera* cam, engine::Camera* reflectCamera);

    bool m_rendering = false;  // a reflection render is under way
};

// Reflects for the camera scripts give as CurrentCamera.
class MirrorReflectionEx final : public PlanarReflection {
    TARVIX_OBJECT(MirrorReflectionEx)

public:
    MirrorReflectionEx() = default;

    core::Ref<engine::Camera> CurrentCamera;  // null: draw requests do nothing

private:
    engine::Camera* ReflectedCamera() const override { return CurrentCamera.get(); }
    bool DestroysCameraAtOnce() const override { return true; }
    void PrepareTexture(engine::RenderTexture& texture) const override;
};

// The scene library's twin: reflects for whichever camera draws the surface.
class MirrorReflection final : public PlanarReflection {
    TARVIX_OBJECT(MirrorReflection)

public:
    MirrorReflection() = default;

private:
    engine::Camera* ReflectedCamera() const override { return engine::Camera::Current(); }
    bool DestroysCameraAtOnce() const override { return false; }
    void PrepareTexture(engine::RenderTexture&) const override {}
};

}  // namespace tarvix::world
