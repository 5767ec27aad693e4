/*
 * Tracks the enabled canvases and fits root canvases in screen-space modes to the screen. A nested
 * canvas resolves its render mode, sorting order and event camera through its chain of parent
 * canvases at each call, so nothing is cached when the hierarchy changes. Refresh takes the scale
 * factor from the scaler first, then derives the rectangle's size, position and scale from it.
 */
#include "platform/uikit/Canvas.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/CanvasScaler.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

using core::Vector3;

TARVIX_DEFINE_ENGINE_ENUM(RenderMode, "Engine.RenderMode", {"ScreenSpaceOverlay", 0},
                          {"ScreenSpaceCamera", 1}, {"WorldSpace", 2})
TARVIX_DEFINE_ENGINE_TYPE(Canvas, "Engine.Canvas", engine::Behaviour)

namespace {

// The list is never destroyed, so a canvas disabled late in program exit can still remove itself.
std::vector<Canvas*>& EnabledCanvases() {
    static auto* canvases = new std::vector<Canvas*>();  // main thread only
    return *canvases;
}

[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Canvas>();
    engine::detail::MemberDecl<Canvas>()
        .Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode)
        .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
        .Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting)
        .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance);
    return true;
}();

}  // namespace

const std::vector<Canvas*>& Canvas::AllEnabled() { return EnabledCanvases(); }

void Canvas::Awake() {
    if (!dynamic_cast<engine::RectTransform*>(GetTransform()))
        GetGameObject()->AddComponent<engine::RectTransform>();
}

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }

void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

engine::RectTransform* Canvas::Rect() const { return dynamic_cast<engine::RectTransform*>(GetTransform()); }

Canvas* Canvas::ParentCanvas() const {
    // The search starts at the parent object so that a canvas cannot find itself, which would make
    // the loops up to the root endless.
    engine::Transform* parent = GetTransform() ? GetTransform()->Parent() : nullptr;
    if (!parent) return nullptr;
    return static_cast<Canvas*>(parent->GetGameObject()->GetComponentInParent(StaticType()));
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* parent = root->ParentCanvas()) root = parent;
    return root;
}

RenderMode Canvas::GetRenderMode() const {
    const Canvas* parent = ParentCanvas();
    // A nested canvas keeps its own stored mode, which counts again once it has no parent canvas.
    return parent ? parent->GetRenderMode() : m_renderMode;
}

int32_t Canvas::SortingOrder() const {
    const Canvas* parent = ParentCanvas();
    // The walk stops at the first canvas that overrides sorting or has no parent. With a root at
    // 5, a nested canvas storing 9 reports 5, or 9 when it overrides.
    return parent && !m_overrideSorting ? parent->SortingOrder() : m_sortingOrder;
}

engine::Camera* Canvas::EventCamera() const {
    const Canvas* root = this;
    while (const Canvas* parent = root->ParentCanvas()) root = parent;
    // Mode and camera both come from the root; a camera set on a nested canvas is not used here.
    switch (root->m_renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return engine::EngineObject::IsAlive(root->m_worldCamera.get()) ? root->m_worldCamera.get()
                                                                            : nullptr;
        case RenderMode::WorldSpace:
            return engine::EngineObject::IsAlive(root->m_worldCamera.get()) ? root->m_worldCamera.get()
                                                                            : engine::Camera::Main();
    }
    return nullptr;
}

void Canvas::Refresh() {
    engine::RectTransform* rect = Rect();
    if (!rect || !IsRootCanvas() || m_renderMode == RenderMode::WorldSpace) return;
    auto* scaler = GetComponent<CanvasScaler>();
    if (scaler && scaler->IsActiveAndEnabled()) SetScaleFactor(scaler->ComputeScaleFactor());
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    // Both anchors sit at one point, so the size delta is the whole size. A 1920 x 1080 screen
    // with factor 2 gives 960 x 540 units, and the local scale of 2 in overlay mode brings that
    // back to 1920 x 1080.
    rect->SetSizeDelta({width / m_scaleFactor, height / m_scaleFactor});
    engine::Camera* camera = EventCamera();
    // Camera mode without a live camera is also placed here, like an overlay.
    if (!camera) {
        rect->SetPosition({width / 2, height / 2, 0});
        rect->SetRotation(core::Quaternion::Identity());
        rect->SetLocalScale({m_scaleFactor, m_scaleFactor, m_scaleFactor});
        return;
    }
    // Fills the camera's view at the plane distance.
    const engine::Transform& eye = *camera->GetTransform();
    // The field of view is in degrees, so pi / 360 gives half the angle in radians. At 60 degrees
    // and distance 100 the view is 2 * 100 * tan(30°), about 115.5 high; with 1080 units of canvas
    // height the scale is about 0.107.
    float viewHeight =
        camera->Orthographic()
            ? 2 * camera->OrthographicSize()
            : 2 * m_planeDistance * std::tan(camera->FieldOfView() * std::numbers::pi_v<float> / 360);
    float scale = viewHeight / (height / m_scaleFactor);
    rect->SetPosition(eye.Position() + eye.Forward() * m_planeDistance);
    rect->SetRotation(eye.Rotation());
    rect->SetLocalScale({scale, scale, scale});
}

}  // namespace tarvix::uikit
