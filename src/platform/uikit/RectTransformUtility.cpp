/*
 * Casts a ray from a screen point onto a rectangle's plane, then expresses the hit in local space
 * or tests it against the rectangle. Each of the three ray methods builds on the one before it.
 * The output point is written only on success, so callers must check the result before they use
 * it.
 */
#include "platform/uikit/RectTransformUtility.hpp"

#include <cmath>

namespace tarvix::uikit {

using core::Vector2;
using core::Vector3;

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const engine::RectTransform& rect,
                                                              const Vector2& screen,
                                                              const engine::Camera* camera, Vector3& world) {
    // An overlay ray starts at z -100 and runs along +z, so a plane at z 0 facing it is met at
    // distance 100.
    engine::Ray ray = camera ? camera->ScreenPointToRay({screen.x, screen.y, 0})
                             : engine::Ray({screen.x, screen.y, -100}, {0, 0, 1});
    Vector3 normal = rect.Forward();
    float facing = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(facing) < 1e-6f) return false;
    float distance = Vector3::Dot(rect.Position() - ray.origin, normal) / facing;
    if (distance < 0) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const engine::RectTransform& rect,
                                                              const Vector2& screen,
                                                              const engine::Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    Vector3 point = rect.InverseTransformPoint(world);
    local = {point.x, point.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const engine::RectTransform& rect,
                                                        const Vector2& screen, const engine::Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    core::Rect area = rect.GetRect();
    // Points exactly on an edge count as inside, on all four sides.
    return local.x >= area.XMin() && local.x <= area.XMax() && local.y >= area.YMin() &&
           local.y <= area.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const engine::Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

}  // namespace tarvix::uikit
