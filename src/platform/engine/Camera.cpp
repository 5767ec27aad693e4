/*
 * Converts points and rays between world, viewport and screen space from the camera's transform
 * and fields, and runs a render as a sequence of callbacks. Enabled cameras sit in one shared
 * list, which the late-frame step copies, sorts by depth and renders one by one. Render,
 * RenderWithShader and RenderToCubemap all log a line and then share RenderSteps, which sets the
 * current camera, picks renderers by the culling mask, notifies listeners and passes the image
 * through the filters. The list and the current camera have no locking.
 */
#include "platform/engine/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/core/Boxed.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

using core::Quaternion;
using core::Vector3;

TARVIX_DEFINE_VALUE_TYPE(Ray, "Engine.Ray")
TARVIX_DEFINE_ENGINE_TYPE(Camera, "Engine.Camera", Behaviour)
TARVIX_DEFINE_ENGINE_ENUM(CameraClearFlags, "Engine.CameraClearFlags", {"Skybox", 1}, {"SolidColor", 2},
                          {"Depth", 3}, {"Nothing", 4})
TARVIX_DEFINE_ENGINE_ENUM(DepthTextureMode, "Engine.DepthTextureMode", {"None", 0}, {"Depth", 1},
                          {"DepthNormals", 2}, {"MotionVectors", 4})

namespace {

std::vector<Camera*>& EnabledCameras() {
    // Allocated once and not deleted, so a camera disabled during process exit still finds a valid
    // list.
    static auto* cameras = new std::vector<Camera*>();  // main thread only
    return *cameras;
}

Camera* g_current = nullptr;  // the camera rendering now, main thread only

// The behaviours on an object that implement I, in component order, held so that a callback
// destroying one leaves the others sound.
template <class I>
std::vector<core::Ref<Component>> Listeners(const GameObject* object) {
    std::vector<core::Ref<Component>> listeners;
    if (!object) return listeners;
    for (core::Ref<Component>& component : object->GetComponents(ScriptBehaviour::StaticType()))
        if (dynamic_cast<I*>(component.get())) listeners.push_back(std::move(component));
    return listeners;
}

// The listener behind a held component while its behaviour is enabled on an active object.
template <class I>
I* Live(const core::Ref<Component>& component) {
    // The static_cast relies on Listeners having asked for ScriptBehaviour components only.
    auto* behaviour = static_cast<ScriptBehaviour*>(component.get());
    return behaviour->IsActiveAndEnabled() ? dynamic_cast<I*>(behaviour) : nullptr;
}

// Calls `callback` of every live listener on the object; a failing one is reported and the render
// goes on.
template <class Call>
void Tell(const GameObject* object, std::string_view callback, Call call) {
    for (const core::Ref<Component>& component : Listeners<CameraCallbacks>(object)) {
        // Checked just before each call, because an earlier listener may have disabled or
        // destroyed this one.
        if (CameraCallbacks* listener = Live<CameraCallbacks>(component))
            detail::GuardedCall(component.get(), callback, [&] { call(*listener); });
    }
}

// The variable exists so that its initialiser registers the type, the frame step and the
// properties during static initialisation. Component cloning copies through member tables, so a
// new setting needs an entry here to reach a clone.
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<Camera>();
    FrameLoop::AddLateFrameStep(&Camera::RenderEnabledCameras);
    detail::MemberDecl<Camera>()
        .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .Property("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .Property("orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
        .Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .Property("rect", &Camera::ViewportRect, &Camera::SetViewportRect)
        .Property("depth", &Camera::Depth, &Camera::SetDepth)
        .Property("cullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
        .Property("clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags)
        .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .Property("targetTexture", &Camera::TargetTexture, &Camera::SetTargetTexture)
        .Property("depthTextureMode", &Camera::GetDepthTextureMode, &Camera::SetDepthTextureMode)
        .Property("allowHDR", &Camera::AllowHDR, &Camera::SetAllowHDR)
        .Property("allowMSAA", &Camera::AllowMSAA, &Camera::SetAllowMSAA);
    return true;
}();

}  // namespace

// Appends, so a camera that is disabled and enabled again moves behind the others and may no
// longer be Main().
void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

Camera* Camera::Main() { return EnabledCameras().empty() ? nullptr : EnabledCameras().front(); }

std::vector<Camera*> Camera::AllCameras() {
    // Sorts a copy, since Main() depends on the shared list staying in order of enabling. The
    // stable sort keeps that order among equal depths: A, B, C with depths 1, 0, 0 come out as B,
    // C, A.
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
    // An empty viewport gives 1 instead of a division by zero. A 1920 by 1080 screen with a
    // viewport half as wide gives 960 / 1080, about 0.89.
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

float Camera::HalfHeight() const {
    if (m_orthographic) return m_orthographicSize;
    // Dividing by 360 instead of 180 halves the angle while turning it into radians: 60 degrees
    // gives tan(30 degrees), about 0.577.
    return std::tan(m_fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& transform = *GetTransform();
    // Undoes the position first and the rotation second, leaving x right, y up and z forward of
    // the camera.
    Vector3 local = Quaternion::Inverse(transform.Rotation()) * (world - transform.Position());
    float halfHeight = HalfHeight();
    float halfWidth = halfHeight * Aspect();
    // An orthographic view doesn't shrink with distance, so its divisor is 1. In perspective with
    // a 60 degree view, a point 5.77 up and 10 ahead gives 0.5 + 5.77 / (10 * 0.577) * 0.5, about
    // 1, the top edge.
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
    // Reverses WorldToViewportPoint: 0..1 becomes -1..1, then grows with the view's half size and
    // the depth. In perspective a z of 0 therefore yields the camera's position whatever x and y
    // are.
    Vector3 local{(viewport.x * 2 - 1) * halfWidth * depth, (viewport.y * 2 - 1) * halfHeight * depth,
                  viewport.z};
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    core::Rect pixels = PixelRect();
    // Subtracts the viewport's corner before scaling: with a viewport starting at pixel 960 and
    // 960 wide, screen x 1440 gives 0.5. An empty side gives 0.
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
    // The caller's z is ignored; the near distance takes its place, so the ray starts on the near
    // plane.
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    if (m_orthographic) return Ray(origin, GetTransform()->Forward());
    return Ray(origin, origin - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

int32_t Camera::PixelWidth() const {
    return m_target ? m_target->Width() : static_cast<int32_t>(PixelRect().width);
}

int32_t Camera::PixelHeight() const {
    return m_target ? m_target->Height() : static_cast<int32_t>(PixelRect().height);
}

core::Matrix4x4 Camera::WorldToCameraMatrix() const {
    // An override replaces this matrix only; the point and ray conversions keep reading the
    // transform and the fields.
    if (m_viewOverride) return *m_viewOverride;
    const Transform& transform = *GetTransform();
    core::Matrix4x4 cameraToWorld =
        core::Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
    // The z flip is on the left and so applies last: a point 10 units ahead has local z 10 and
    // ends at -10.
    return core::Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

core::Matrix4x4 Camera::ProjectionMatrix() const {
    if (m_projectionOverride) return *m_projectionOverride;
    float aspect = Aspect();
    if (m_orthographic) {
        float halfWidth = m_orthographicSize * aspect;
        return core::Matrix4x4::Ortho(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize, m_near,
                                      m_far);
    }
    return core::Matrix4x4::Perspective(m_fieldOfView, aspect, m_near, m_far);
}

void Camera::SetReplacementShader(core::Ref<Shader> shader, std::string tag) {
    m_replacement = std::move(shader);
    m_replacementTag = std::move(tag);
}

void Camera::ResetReplacementShader() {
    m_replacement = nullptr;
    m_replacementTag.clear();
}

Camera* Camera::Current() { return g_current; }

void Camera::Render() {
    // Logged before the callbacks run, so a render started from one of them appears after this
    // line.
    RenderCalls::Record("Render " + Name());
    RenderSteps();
}

void Camera::RenderWithShader(Shader* shader, const std::string& tag) {
    RenderCalls::Record("RenderWithShader " + Name() + " " + (shader ? shader->Name() : "none") + " " + tag);
    // Holding the previous shader in a Ref keeps it alive until it is put back. A replacement set
    // by a callback during this render is overwritten by the restore.
    core::Ref<Shader> kept = std::exchange(m_replacement, core::Ref<Shader>(shader));
    std::string keptTag = std::exchange(m_replacementTag, tag);
    RenderSteps();
    m_replacement = std::move(kept);
    m_replacementTag = std::move(keptTag);
}

bool Camera::RenderToCubemap(RenderTexture* cube, int32_t faceMask) {
    // Rejected before logging, so a null or non-cube texture leaves no record.
    if (!cube || cube->Dimension() != TextureDimension::Cube) return false;
    RenderCalls::Record("RenderToCubemap " + Name() + " " + RenderCalls::TextureName(cube) + " " +
                        std::to_string(faceMask));
    RenderSteps();
    return true;
}

void Camera::RenderSteps() {
    // Remembers the outer camera because a callback may render another one; Current() then returns
    // to the outer camera when the inner render ends.
    Camera* outer = std::exchange(g_current, this);
    const GameObject* object = GetGameObject();
    Tell(object, "OnPreCull", [](CameraCallbacks& listener) { listener.OnPreCull(); });
    Tell(object, "OnPreRender", [](CameraCallbacks& listener) { listener.OnPreRender(); });
    // Held, so that a callback destroying a renderer or camera leaves the rest of the pass sound.
    std::vector<core::Ref<Renderer>> drawn;
    for (Renderer* renderer : Renderer::Enabled())
        if ((m_cullingMask & (1 << (renderer->Layer() & 31))) != 0) drawn.emplace_back(renderer);
    for (const core::Ref<Renderer>& renderer : drawn) {
        // An OnWillRenderObject call may have disabled a renderer collected earlier.
        if (renderer->IsActiveAndEnabled())
            Tell(renderer->GetGameObject(), "OnWillRenderObject",
                 [](CameraCallbacks& listener) { listener.OnWillRenderObject(); });
    }
    FilterImage();
    Tell(object, "OnPostRender", [](CameraCallbacks& listener) { listener.OnPostRender(); });
    g_current = outer;
}

void Camera::FilterImage() {
    std::vector<core::Ref<Component>> filters = Listeners<RenderImageFilter>(GetGameObject());
    // Filters that are off must go before the loop, because the last one left is the one that
    // writes to the target.
    std::erase_if(filters,
                  [](const core::Ref<Component>& filter) { return !Live<RenderImageFilter>(filter); });
    if (filters.empty()) return;
    RenderTextureFormat format = m_allowHDR ? RenderTextureFormat::DefaultHDR : RenderTextureFormat::Default;
    // A viewport narrower than one pixel truncates to 0, so the temporary textures get at least
    // one pixel a side.
    int32_t width = std::max(PixelWidth(), 1);
    int32_t height = std::max(PixelHeight(), 1);
    core::Ref<RenderTexture> source = RenderTexture::GetTemporary(width, height, 24, format);
    for (size_t i = 0; i < filters.size(); ++i) {
        bool last = i + 1 == filters.size();
        core::Ref<RenderTexture> destination =
            last ? m_target : RenderTexture::GetTemporary(width, height, 24, format);
        if (RenderImageFilter* filter = Live<RenderImageFilter>(filters[i])) {
            detail::GuardedCall(filters[i].get(), "OnRenderImage",
                                [&] { filter->OnRenderImage(source.get(), destination.get()); });
        }
        // Each pass releases its input and hands its output on. With two filters, A goes to B and
        // A is released, then B goes to the target and B is released; the loop ends before the
        // target itself could be released.
        RenderTexture::ReleaseTemporary(source.get());
        source = destination;
    }
}

void Camera::RenderEnabledCameras() {
    std::vector<Camera*> ordered = AllCameras();
    // References keep the cameras alive while callbacks destroy or disable others. A camera
    // enabled during the pass isn't in this copy and waits for the next one.
    std::vector<core::Ref<Camera>> cameras(ordered.begin(), ordered.end());
    for (const core::Ref<Camera>& camera : cameras) {
        if (camera->IsActiveAndEnabled()) camera->Render();
    }
}

}  // namespace tarvix::engine
