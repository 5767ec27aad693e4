// Camera: projection between world, viewport and screen, rays through screen points, and the
// recorded render with its callbacks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Ray.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Shader.hpp"

namespace tarvix::engine {

// What a camera clears before it renders.
enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
TARVIX_DECLARE_TYPE(CameraClearFlags);

// Extra textures a camera produces for the shaders, as bit flags.
enum class DepthTextureMode : int32_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
TARVIX_DECLARE_TYPE(DepthTextureMode);

// Looks down its transform's forward axis (+z), y up. Viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right of the camera's viewport rectangle; screen points are pixels
// of the Screen from its bottom-left; the z of both is the distance in front of the camera along its
// forward axis (negative behind it). Projection ignores the transform's scale.
//
// The view matrix (world to camera) looks down the camera space's negative z axis, so it is the
// inverse of the transform's position and rotation followed by a flip of z; the projection maps the
// clip planes to z = -1 and +1. Both may be set, until reset.
//
// Nothing is drawn: Render logs "Render <object name>" in RenderCalls and runs the callbacks (see
// CameraCallbacks). Every frame, after the late updates and end-of-frame routines, each enabled
// camera on an active object renders once, lowest depth first; a disabled camera renders only when
// asked. Main thread only.
class Camera final : public Behaviour {
    TARVIX_OBJECT(Camera)

public:
    Camera() = default;

    float FieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float NearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float FarClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    float OrthographicSize() const { return m_orthographicSize; }  // half the view's height
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    // The viewport as fractions of the screen.
    const core::Rect& ViewportRect() const { return m_rect; }
    void SetViewportRect(const core::Rect& rect) { m_rect = rect; }
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    int32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(int32_t mask) { m_cullingMask = mask; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    const core::Color& BackgroundColor() const { return m_background; }
    void SetBackgroundColor(const core::Color& color) { m_background = color; }
    // Null: the camera draws to the screen.
    RenderTexture* TargetTexture() const { return m_target.get(); }
    void SetTargetTexture(core::Ref<RenderTexture> texture) { m_target = std::move(texture); }
    DepthTextureMode GetDepthTextureMode() const { return m_depthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }
    bool AllowHDR() const { return m_allowHDR; }
    void SetAllowHDR(bool allow) { m_allowHDR = allow; }
    bool AllowMSAA() const { return m_allowMSAA; }
    void SetAllowMSAA(bool allow) { m_allowMSAA = allow; }

    // The target texture's size when there is one, else the viewport's in screen pixels.
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;

    core::Matrix4x4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const core::Matrix4x4& matrix) { m_viewOverride = matrix; }
    void ResetWorldToCameraMatrix() { m_viewOverride.reset(); }
    core::Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const core::Matrix4x4& matrix) { m_projectionOverride = matrix; }
    void ResetProjectionMatrix() { m_projectionOverride.reset(); }
    core::Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }

    // Renders draw every object with `shader` in place of its own, matched by the shader tag `tag`
    // (an empty tag: every object).
    void SetReplacementShader(core::Ref<Shader> shader, std::string tag);
    void ResetReplacementShader();
    Shader* ReplacementShader() const { return m_replacement.get(); }
    const std::string& ReplacementTag() const { return m_replacementTag; }

    // Renders once now, also when disabled.
    void Render();
    // Renders once with that replacement shader, leaving the set one unchanged; logs
    // "RenderWithShader <object name> <shader name> <tag>".
    void RenderWithShader(Shader* shader, const std::string& tag);
    // Renders the faces named by the bits of `faceMask` (bit i: face i, +x -x +y -y +z -z) into a cube
    // texture; logs "RenderToCubemap <object name> <texture name> <mask>". False, and nothing
    // rendered, unless the texture is a cube.
    bool RenderToCubemap(RenderTexture* cube, int32_t faceMask = 63);
    // The camera rendering now; null outside a render.
    static Camera* Current();
    // Renders every enabled camera on an active object once (the frame's render step).
    static void RenderEnabledCameras();

    // The viewport in screen pixels, and its width over its height.
    core::Rect PixelRect() const;
    float Aspect() const;

    core::Vector3 WorldToViewportPoint(const core::Vector3& world) const;
    core::Vector3 ViewportToWorldPoint(const core::Vector3& viewport) const;
    core::Vector3 WorldToScreenPoint(const core::Vector3& world) const;
    core::Vector3 ScreenToWorldPoint(const core::Vector3& screen) const;
    core::Vector3 ScreenToViewportPoint(const core::Vector3& screen) const;
    core::Vector3 ViewportToScreenPoint(const core::Vector3& viewport) const;
    // From the near plane through the point (perspective: away from the camera's position;
    // orthographic: along the forward axis).
    Ray ViewportPointToRay(const core::Vector3& viewport) const;
    Ray ScreenPointToRay(const core::Vector3& screen) const;

    // The first enabled camera on an active object, in order of enabling; null when none.
    static Camera* Main();
    // Every enabled camera on an active object, lowest depth first.
    static std::vector<Camera*> AllCameras();

private:
    void OnEnable() override;
    void OnDisable() override;
    // Half the view's width and height at distance 1 (perspective) or in world units (orthographic).
    float HalfHeight() const;
    // The steps of a render, with the replacement shader in force.
    void RenderSteps();
    void FilterImage();

    float m_fieldOfView = 60;                                      // vertical, degrees
    float m_near = 0.3f;                                           // world units in front of the camera
    float m_far = 1000;                                            // world units in front of the camera
    bool m_orthographic = false;                                   // parallel projection
    float m_orthographicSize = 5;                                  // half the view's height in world units
    core::Rect m_rect{0, 0, 1, 1};                                 // viewport, fractions of the screen
    float m_depth = 0;                                             // order among cameras, lowest first
    int32_t m_cullingMask = -1;                                    // layers it shows
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;      // cleared before a render
    core::Color m_background{0.19f, 0.3f, 0.47f, 0};               // solid-colour clear
    core::Ref<RenderTexture> m_target;                             // null: the screen
    DepthTextureMode m_depthTextureMode = DepthTextureMode::None;  // extra textures produced
    bool m_allowHDR = true;                                        // renders in floating point
    bool m_allowMSAA = true;                                       // multi-sample anti-aliasing
    std::optional<core::Matrix4x4> m_viewOverride;                 // set world-to-camera matrix
    std::optional<core::Matrix4x4> m_projectionOverride;           // set projection matrix
    core::Ref<Shader> m_replacement;                               // null: the objects' own shaders
    std::string m_replacementTag;                                  // shader tag the replacement matches
};

}  // namespace tarvix::engine
