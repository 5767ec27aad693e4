// RectTransformUtility: points between the screen and UI rectangles, through a UI camera.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"

namespace tarvix::uikit {

// A null camera means an overlay canvas: screen pixels are world units there.
class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // Where the screen point meets the rectangle's plane, in its local space; false when the view ray
    // runs parallel to the plane or meets it behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const engine::RectTransform& rect,
                                                   const core::Vector2& screen, const engine::Camera* camera,
                                                   core::Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(const engine::RectTransform& rect,
                                                   const core::Vector2& screen, const engine::Camera* camera,
                                                   core::Vector3& world);
    static bool RectangleContainsScreenPoint(const engine::RectTransform& rect, const core::Vector2& screen,
                                             const engine::Camera* camera);
    // The world point in screen pixels (z dropped); for a null camera the point's x and y.
    static core::Vector2 WorldToScreenPoint(const engine::Camera* camera, const core::Vector3& world);
};

}  // namespace tarvix::uikit
