// Camera: projection between world, viewport and screen, and rays through screen points.
#pragma once

#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Ray.hpp"

namespace tarvix::engine {

// Looks down its transform's forward axis (+z), y up. Viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right of the camera's viewport rectangle; screen points are pixels
// of the Screen from its bottom-left; the z of both is the distance in front of the camera along its
// forward axis (negative behind it). Projection ignores the transform's scale. Main thread only.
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

    float m_fieldOfView = 60;       // vertical, degrees
    float m_near = 0.3f;            // world units in front of the camera
    float m_far = 1000;             // world units in front of the camera
    bool m_orthographic = false;    // parallel projection
    float m_orthographicSize = 5;   // half the view's height in world units
    core::Rect m_rect{0, 0, 1, 1};  // viewport, fractions of the screen
    float m_depth = 0;              // order among cameras, lowest first
    int32_t m_cullingMask = -1;     // layers it shows
};

}  // namespace tarvix::engine
