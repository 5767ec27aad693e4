// Canvas: the root of a UI hierarchy, its render mode, sorting and camera.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"

namespace tarvix::uikit {

enum class RenderMode : int32_t {
    ScreenSpaceOverlay = 0,  // drawn over everything, in screen pixels
    ScreenSpaceCamera = 1,   // placed in front of its camera, filling its view
    WorldSpace = 2,          // placed in the scene like any object
};
TARVIX_DECLARE_TYPE(RenderMode);

// A canvas needs a RectTransform (it adds one when its object has a plain Transform). A root canvas
// in a screen-space mode sizes and places its rectangle to cover the screen (scaled by its
// CanvasScaler); a nested canvas sorts with its own order only when it overrides sorting. Main
// thread only.
class Canvas final : public engine::Behaviour {
    TARVIX_OBJECT(Canvas)

public:
    Canvas() = default;

    RenderMode GetRenderMode() const;  // a nested canvas takes its root's
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    int32_t SortingOrder() const;  // a nested canvas without override takes its parent canvas's
    void SetSortingOrder(int32_t order) { m_sortingOrder = order; }
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    engine::Camera* WorldCamera() const { return m_worldCamera.get(); }
    void SetWorldCamera(engine::Camera* camera) { m_worldCamera = core::Ref<engine::Camera>(camera); }
    float PlaneDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance) { m_planeDistance = distance; }
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor > 0 ? factor : 1; }

    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    Canvas* RootCanvas();
    Canvas* ParentCanvas() const;
    // The camera that turns screen points into this canvas's space: null for overlay (and for camera
    // mode without a camera); the world camera, else the main camera, in world space.
    engine::Camera* EventCamera() const;
    engine::RectTransform* Rect() const;

    // Places a root screen-space canvas over the screen (called before every ray cast).
    void Refresh();

    // Every enabled canvas on an active object, in order of enabling.
    static const std::vector<Canvas*>& AllEnabled();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t m_sortingOrder = 0;               // higher draws on top
    bool m_overrideSorting = false;           // a nested canvas sorts by its own order
    core::Ref<engine::Camera> m_worldCamera;  // camera and world-space event camera
    float m_planeDistance = 100;              // camera mode: distance in front of the camera
    float m_scaleFactor = 1;                  // canvas units per screen pixel divisor
};

}  // namespace tarvix::uikit
