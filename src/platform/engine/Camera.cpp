#include "platform/engine/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Boxed.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

using core::Quaternion;
using core::Vector3;

TARVIX_DEFINE_VALUE_TYPE(Ray, "Engine.Ray")
TARVIX_DEFINE_ENGINE_TYPE(Camera, "Engine.Camera", Behaviour)

namespace {

std::vector<Camera*>& EnabledCameras() {
    static auto* cameras = new std::vector<Camera*>();  // main thread only
    return *cameras;
}

[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<Camera>();
    detail::MemberDecl<Camera>()
        .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .Property("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .Property("orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
        .Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .Property("rect", &Camera::ViewportRect, &Camera::SetViewportRect)
        .Property("depth", &Camera::Depth, &Camera::SetDepth)
        .Property("cullingMask", &Camera::CullingMask, &Camera::SetCullingMask);
    return true;
}();

}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

Camera* Camera::Main() { return EnabledCameras().empty() ? nullptr : EnabledCameras().front(); }

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = EnabledCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
    return cameras;
}

core::Rect Camera::PixelRect() const {
    float width = static_cast<float>(Screen::Width());
    float height = static_cast<float>(Screen::Height());
    return {m_rect.x * width, m_rect.y * height, m_rect.width * width, m_rect.height * height};
}

float Camera::Aspect() const {
    core::Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

float Camera::HalfHeight() const {
    if (m_orthographic) return m_orthographicSize;
    return std::tan(m_fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& transform = *GetTransform();
    Vector3 local = Quaternion::Inverse(transform.Rotation()) * (world - transform.Position());
    float halfHeight = HalfHeight();
    float halfWidth = halfHeight * Aspect();
    float depth = m_orthographic ? 1.0f : local.z;
    // Behind the camera (or in its plane) the perspective division mirrors the point, as the
    // projection does; the z tells which side it is on.
    if (depth == 0) depth = 1e-7f;
    return {0.5f + local.x / (depth * halfWidth) * 0.5f, 0.5f + local.y / (depth * halfHeight) * 0.5f,
            local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& transform = *GetTransform();
    float halfHeight = HalfHeight();
    float halfWidth = halfHeight * Aspect();
    float depth = m_orthographic ? 1.0f : viewport.z;
    Vector3 local{(viewport.x * 2 - 1) * halfWidth * depth, (viewport.y * 2 - 1) * halfHeight * depth,
                  viewport.z};
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    core::Rect pixels = PixelRect();
    return {pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0,
            pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    core::Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    if (m_orthographic) return Ray(origin, GetTransform()->Forward());
    return Ray(origin, origin - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace tarvix::engine
