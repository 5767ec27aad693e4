// UtilTransforms: tolerance tests, parking, component-wise placement, plane geometry and input.
#include <cmath>
#include <numbers>

#include "platform/core/Exception.hpp"
#include "platform/engine/Input.hpp"
#include "shell/util/RequireAlive.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using core::Vector2;
using core::Vector3;
using engine::Transform;

// The Transform overloads below go through here with their own name as operation, so RequireAlive
// is told which call it is checking for. The GameObject overloads first get the transform from
// TransformOf.
Transform& live(Transform* t, const char* operation) { return RequireAlive(t, operation, "transform"); }

// The result is rounded to float, then widened, so that sameSide can multiply two of them in
// double, where the product of two finite floats neither overflows nor vanishes to 0. For example,
// (2, 0) and (1, 3) give 2 * 3 - 0 * 1 = 6.
double cross(const Vector2& a, const Vector2& b) {
    return static_cast<double>(static_cast<float>(a.x * b.y - a.y * b.x));
}

// Whether b1 and b2 lie strictly on the same side of the line through a1-a2.
bool sameSide(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2) {
    const Vector2 d = a2 - a1;
    // True when both cross products have the same sign. For the line (0, 0)-(4, 0) and the points
    // (1, 2) and (3, 5) they are 8 and 20, and -160 < 0. A point on the line gives 0 and so is not
    // on the same side.
    return -cross(d, b1 - a1) * cross(d, b2 - a1) < 0;
}

}  // namespace

Transform* Util::TransformOf(engine::GameObject* go, const char* operation) {
    return RequireAlive(go, operation, "object").GetTransform();
}

// The limit itself still counts as zero, and NaN does not. The vector form tests each component,
// not the length.
bool Util::IsZero(float a) { return std::fabs(a) <= Epsilon; }
bool Util::IsZero(const Vector3& v) { return IsZero(v.x) && IsZero(v.y) && IsZero(v.z); }
// The tolerance is absolute and does not grow with the values. Two equal infinities compare as
// different, since their difference is NaN.
bool Util::AlmostEquals(float a, float b) { return std::fabs(a - b) <= Epsilon; }
bool Util::AlmostEquals(const Vector2& a, const Vector2& b) {
    return AlmostEquals(a.x, b.x) && AlmostEquals(a.y, b.y);
}
bool Util::AlmostEquals(const Vector3& a, const Vector3& b) {
    return AlmostEquals(a.x, b.x) && AlmostEquals(a.y, b.y) && AlmostEquals(a.z, b.z);
}
bool Util::AlmostEquals(const core::Vector4& a, const core::Vector4& b) {
    return AlmostEquals(a.x, b.x) && AlmostEquals(a.y, b.y) && AlmostEquals(a.z, b.z) &&
           AlmostEquals(a.w, b.w);
}
bool Util::AlmostLarge(float a, float b) { return AlmostEquals(a, b); }
bool Util::IsScaleZero(Transform* transform) { return IsZero(live(transform, "IsScaleZero").LocalScale()); }
bool Util::IsScaleZero(engine::GameObject* go) { return IsScaleZero(TransformOf(go, "IsScaleZero")); }

// Parks in world space, which IsValidPos tests. SetInvalidLocalPos pairs with IsValidLocalPos
// instead: under a parent away from the origin, the two kinds of parking are different places.
void Util::SetInvalidPos(Transform* transform) { live(transform, "SetInvalidPos").SetPosition(invalidPos); }
void Util::SetInvalidPos(engine::GameObject* go) { SetInvalidPos(TransformOf(go, "SetInvalidPos")); }
void Util::SetInvalidLocalPos(Transform* transform) {
    live(transform, "SetInvalidLocalPos").SetLocalPosition(invalidPos);
}
// Compares with a tolerance, so a small rounding difference in the position read back still counts
// as parked.
bool Util::IsValidPos(Transform* transform) {
    return !AlmostEquals(live(transform, "IsValidPos").Position(), invalidPos);
}
bool Util::IsValidLocalPos(Transform* transform) {
    return !AlmostEquals(live(transform, "IsValidLocalPos").LocalPosition(), invalidPos);
}
void Util::SetInitPos(Transform* transform) { live(transform, "SetInitPos").SetPosition({0, 0, 0}); }
void Util::SetInitPos(engine::GameObject* go) { SetInitPos(TransformOf(go, "SetInitPos")); }
void Util::SetInitLocalPos(Transform* transform) {
    live(transform, "SetInitLocalPos").SetLocalPosition({0, 0, 0});
}
void Util::SetInitLocalPos(engine::GameObject* go) { SetInitLocalPos(TransformOf(go, "SetInitLocalPos")); }
void Util::SetInitLocalEuler(Transform* transform) {
    live(transform, "SetInitLocalEuler").SetLocalEulerAngles({0, 0, 0});
}
void Util::SetInitLocalEuler(engine::GameObject* go) {
    SetInitLocalEuler(TransformOf(go, "SetInitLocalEuler"));
}
void Util::SetLocalScaleZero(Transform* transform) {
    live(transform, "SetLocalScaleZero").SetLocalScale({0, 0, 0});
}
void Util::SetLocalScaleZero(engine::GameObject* go) {
    SetLocalScaleZero(TransformOf(go, "SetLocalScaleZero"));
}
void Util::SetLocalScaleOne(Transform* transform) {
    live(transform, "SetLocalScaleOne").SetLocalScale({1, 1, 1});
}
void Util::SetLocalScaleOne(engine::GameObject* go) { SetLocalScaleOne(TransformOf(go, "SetLocalScaleOne")); }

// The local position is written after the world position and therefore decides: the transform ends
// at its parent's origin, with no local rotation and scale 1.
void Util::MatchTransform(Transform* transform) {
    Transform& t = live(transform, "MatchTransform");
    t.SetPosition({0, 0, 0});
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
}

void Util::SetPosition(Transform* t, float x, float y, float z) {
    live(t, "SetPosition").SetPosition({x, y, z});
}
void Util::SetLocalPosition(Transform* t, float x, float y, float z) {
    live(t, "SetLocalPosition").SetLocalPosition({x, y, z});
}
// Three numbers are Euler angles, while the overload with four takes them as raw quaternion
// components, so a fourth argument changes the meaning of the first three.
void Util::SetRotation(Transform* t, float x, float y, float z) {
    live(t, "SetRotation").SetRotation(core::Quaternion::Euler(x, y, z));
}
void Util::SetRotation(Transform* t, float x, float y, float z, float w) {
    live(t, "SetRotation").SetRotation(core::Quaternion(x, y, z, w));
}
void Util::SetRotation(Transform* t, const core::Quaternion& rotation) {
    live(t, "SetRotation").SetRotation(rotation);
}
// x, y, z is a direction, not a point to look at; for a point, pass the point minus the position.
// Up is fixed to the y axis, so a direction along that axis leaves the roll undetermined.
void Util::LookRotation(Transform* t, float x, float y, float z) {
    live(t, "LookRotation").SetRotation(core::Quaternion::LookRotation({x, y, z}, {0, 1, 0}));
}
void Util::SetLocalRotation(Transform* t, float x, float y, float z) {
    live(t, "SetLocalRotation").SetLocalRotation(core::Quaternion::Euler(x, y, z));
}
void Util::SetLocalRotation(Transform* t, const core::Quaternion& rotation) {
    live(t, "SetLocalRotation").SetLocalRotation(rotation);
}
void Util::LookLocalRotation(Transform* t, float x, float y, float z) {
    live(t, "LookLocalRotation").SetLocalRotation(core::Quaternion::LookRotation({x, y, z}, {0, 1, 0}));
}
void Util::SetLocalScale(Transform* t, float x, float y, float z) {
    live(t, "SetLocalScale").SetLocalScale({x, y, z});
}
void Util::SetLocalEulerAngles(Transform* t, float x, float y, float z) {
    live(t, "SetLocalEulerAngles").SetLocalEulerAngles({x, y, z});
}

namespace {
// Shared by the four getters below. Each reads the vector once, so the three numbers come from the
// same state of the transform.
void split(const Vector3& v, float& x, float& y, float& z) {
    x = v.x;
    y = v.y;
    z = v.z;
}
}  // namespace

void Util::GetPosition(Transform* t, float& x, float& y, float& z) {
    split(live(t, "GetPosition").Position(), x, y, z);
}
void Util::GetLocalPosition(Transform* t, float& x, float& y, float& z) {
    split(live(t, "GetLocalPosition").LocalPosition(), x, y, z);
}
void Util::GetLocalScale(Transform* t, float& x, float& y, float& z) {
    split(live(t, "GetLocalScale").LocalScale(), x, y, z);
}
void Util::GetLocalEulerAngles(Transform* t, float& x, float& y, float& z) {
    split(live(t, "GetLocalEulerAngles").LocalEulerAngles(), x, y, z);
}

// Two segments meet when their bounding boxes overlap and each has its ends on different sides of
// the other's line. Touching counts as meeting. For (0, 0)-(4, 4) and (0, 4)-(4, 0), the cross
// products are 16 and -16, then -16 and 16, so the answer is true.
bool Util::LineIntersect(const Vector2& p1, const Vector2& p2, const Vector2& q1, const Vector2& q2) {
    // Needed for segments on one line, where every cross product is 0: (0, 0)-(1, 0) and (2,
    // 0)-(3, 0) are rejected only here, as 1 < 2.
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(p1.y, p2.y) < std::min(q1.y, q2.y) ||
        std::max(q1.x, q2.x) < std::min(p1.x, p2.x) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y))
        return false;
    if (sameSide(p1, p2, q1, q2)) return false;
    // The second direction matters too: (3, 0)-(6, 7) crosses the line of (0, 0)-(4, 4) only
    // beyond its end, and here gives 21 and 5, the same side.
    return !sameSide(q1, q2, p1, p2);
}

// Turns v clockwise, with y pointing up, by an angle in degrees: (1, 0) by 90 gives about (0, -1).
// The cosine of 90 degrees is not exactly 0 in floating point, so compare results with
// AlmostEquals.
Vector2 Util::RotationMatrix(const Vector2& v, float angle) {
    const double theta = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const double x = v.x * std::cos(theta) + v.y * std::sin(theta);
    const double y = v.y * std::cos(theta) - v.x * std::sin(theta);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool Util::GetMouseButton(int32_t button) { return engine::Input::GetMouseButton(button); }
bool Util::GetMouseButtonUp(int32_t button) { return engine::Input::GetMouseButtonUp(button); }
int32_t Util::GetTouchCount() { return engine::Input::TouchCount(); }

}  // namespace tarvix::shell
