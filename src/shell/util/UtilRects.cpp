// UtilRects: UI rectangle properties and presets, camera views, containment and ray casts.
#include "platform/core/Exception.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/util/RequireAlive.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using core::Vector2;
using core::Vector3;
using engine::RectTransform;

// Handing back a reference lets each accessor check and use the rectangle in one expression, with
// its own name in the error message.
RectTransform& live(RectTransform* rect, const char* operation) {
    return RequireAlive(rect, operation, "rectangle");
}

void split(const Vector2& v, float& x, float& y) {
    x = v.x;
    y = v.y;
}

// Equal anchors pin the rectangle to one point of its parent, while differing ones make it stretch
// with the parent.
void preset(RectTransform& rect, const Vector2& anchorMin, const Vector2& anchorMax) {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
}

bool containsScreenPoint(const RectTransform& rect, const Vector3& screen, const engine::Camera& camera) {
    return uikit::RectTransformUtility::RectangleContainsScreenPoint(rect, {screen.x, screen.y}, &camera);
}

// Yields null for a null pointer as well as for a plain Transform, so callers need one test for
// both.
RectTransform* rectOf(engine::Transform* transform) { return dynamic_cast<RectTransform*>(transform); }

}  // namespace

// Unlike rectOf, this throws when the object has no UI rectangle, so the result can be used
// without a check.
RectTransform* Util::RectOf(engine::GameObject* go, const char* operation) {
    RectTransform* rect = rectOf(TransformOf(go, operation));
    if (!rect)
        throw core::Exception(core::ExceptionKind::NullReference,
                              std::string(operation) + ": the object is no UI rectangle");
    return rect;
}

// Parks the rectangle at a marker position that IsValidPos recognises. The two must keep using the
// same constant.
void Util::SetInvalidPos(RectTransform* rect) {
    live(rect, "SetInvalidPos").SetAnchoredPosition(rectInvalidPos);
}
bool Util::IsValidPos(RectTransform* rect) {
    // Compares through AlmostEquals rather than exactly, so a position very close to the marker
    // also counts as invalid.
    return !AlmostEquals(live(rect, "IsValidPos").AnchoredPosition(), rectInvalidPos);
}

void Util::SetAnchoredPosition3D(RectTransform* rect, float x, float y, float z) {
    live(rect, "SetAnchoredPosition3D").SetAnchoredPosition3D({x, y, z});
}
void Util::SetAnchoredPosition(RectTransform* rect, float x, float y) {
    live(rect, "SetAnchoredPosition").SetAnchoredPosition({x, y});
}
void Util::SetSizeDelta(RectTransform* rect, float x, float y) {
    live(rect, "SetSizeDelta").SetSizeDelta({x, y});
}
void Util::SetAnchorMax(RectTransform* rect, float x, float y) {
    live(rect, "SetAnchorMax").SetAnchorMax({x, y});
}
void Util::SetAnchorMin(RectTransform* rect, float x, float y) {
    live(rect, "SetAnchorMin").SetAnchorMin({x, y});
}
void Util::SetPivot(RectTransform* rect, float x, float y) { live(rect, "SetPivot").SetPivot({x, y}); }
void Util::SetOffsetMax(RectTransform* rect, float x, float y) {
    live(rect, "SetOffsetMax").SetOffsetMax({x, y});
}
void Util::SetOffsetMin(RectTransform* rect, float x, float y) {
    live(rect, "SetOffsetMin").SetOffsetMin({x, y});
}

// The check in live() comes before the assignments, so the outputs keep their old values when it
// throws. The other getters behave the same way.
void Util::GetAnchoredPosition3D(RectTransform* rect, float& x, float& y, float& z) {
    const Vector3 position = live(rect, "GetAnchoredPosition3D").AnchoredPosition3D();
    x = position.x;
    y = position.y;
    z = position.z;
}
void Util::GetAnchoredPosition(RectTransform* rect, float& x, float& y) {
    split(live(rect, "GetAnchoredPosition").AnchoredPosition(), x, y);
}
void Util::GetSizeDelta(RectTransform* rect, float& x, float& y) {
    split(live(rect, "GetSizeDelta").SizeDelta(), x, y);
}
void Util::GetAnchorMax(RectTransform* rect, float& x, float& y) {
    split(live(rect, "GetAnchorMax").AnchorMax(), x, y);
}
void Util::GetAnchorMin(RectTransform* rect, float& x, float& y) {
    split(live(rect, "GetAnchorMin").AnchorMin(), x, y);
}
void Util::GetPivot(RectTransform* rect, float& x, float& y) { split(live(rect, "GetPivot").Pivot(), x, y); }
void Util::GetOffsetMax(RectTransform* rect, float& x, float& y) {
    split(live(rect, "GetOffsetMax").OffsetMax(), x, y);
}
void Util::GetOffsetMin(RectTransform* rect, float& x, float& y) {
    split(live(rect, "GetOffsetMin").OffsetMin(), x, y);
}
float Util::GetRectWidth(RectTransform* rect) { return live(rect, "GetRectWidth").GetRect().width; }
float Util::GetRectHeight(RectTransform* rect) { return live(rect, "GetRectHeight").GetRect().height; }

void Util::Center(RectTransform* rect) {
    RectTransform& r = live(rect, "Center");
    preset(r, {0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetPivot({0.5f, 0.5f});
    // The anchored position is the offset of the pivot from the anchors, so zero puts the middle
    // of the rectangle on the middle of its parent. The size is left alone.
    r.SetAnchoredPosition({0, 0});
    r.SetLocalScale({1, 1, 1});
}

void Util::Top(RectTransform* rect) {
    RectTransform& r = live(rect, "Top");
    preset(r, {0.5f, 1}, {0.5f, 1});
    // With the pivot on the top edge as well, position zero makes that edge touch the parent's top
    // edge.
    r.SetPivot({0.5f, 1});
    r.SetAnchoredPosition({0, 0});
    r.SetLocalScale({1, 1, 1});
}

void Util::LeftCenter(RectTransform* rect, float nToLeft) {
    RectTransform& r = live(rect, "LeftCenter");
    preset(r, {0, 0.5f}, {0, 0.5f});
    r.SetPivot({0, 0.5f});
    r.SetLocalScale({1, 1, 1});
    // Anchor and pivot both sit on the left edge, so `nToLeft` is the gap to the parent's left
    // edge: 20 moves the rectangle 20 units to the right.
    r.SetAnchoredPosition({nToLeft, 0});
}

void Util::MatchRect(RectTransform* rect) {
    RectTransform& r = live(rect, "MatchRect");
    preset(r, {0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetLocalScale({1, 1, 1});
    // With the anchors on opposite corners, zero offsets make the rectangle fill its parent. They
    // are set last because offsets are measured from the anchors.
    r.SetOffsetMin({0, 0});
    r.SetOffsetMax({0, 0});
}

void Util::SetViewValid(RectTransform* rect) {
    RectTransform& r = live(rect, "SetViewValid");
    preset(r, {0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition3D({0, 0, 0});
    // For stretched anchors the size delta is added to the parent's size, so zero means equal
    // size. Unlike MatchRect, this also resets the depth and leaves the local scale unchanged.
    r.SetSizeDelta({0, 0});
}
void Util::SetViewValid(engine::GameObject* go) { SetViewValid(RectOf(go, "SetViewValid")); }

void Util::SetViewValidMax(RectTransform* rect, float maxX, float maxY) {
    SetViewValid(rect);
    // SetViewValid has already checked `rect`, so it is used directly. Just the upper right corner
    // moves: a `maxX` of -20 leaves a gap of 20 units on the right.
    rect->SetOffsetMax({maxX, maxY});
}

// Counterpart of SetViewValid: the view is moved to `invalidPos` instead of being deactivated.
void Util::SetViewInvalid(RectTransform* rect, float w, float h) {
    RectTransform& r = live(rect, "SetViewInvalid");
    preset(r, {0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetAnchoredPosition3D(invalidPos);
    // Because the anchors now coincide, the size delta is the actual size, and the view measures
    // `w` by `h` whatever its parent's size.
    r.SetSizeDelta({w, h});
}
void Util::SetViewInvalid(engine::GameObject* go, float w, float h) {
    SetViewInvalid(RectOf(go, "SetViewInvalid"), w, h);
}

// Copies from the second rectangle to the first. Size delta and depth are not copied, so the
// target keeps its own. The anchored position means the same place just under equal anchors and
// pivot, within parents of equal geometry.
void Util::CopyRect(RectTransform* rectTransform1, RectTransform* rectTransform2) {
    RectTransform& to = live(rectTransform1, "CopyRect");
    const RectTransform& from = live(rectTransform2, "CopyRect");
    to.SetAnchorMin(from.AnchorMin());
    to.SetAnchorMax(from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.SetLocalScale(from.LocalScale());
}

bool Util::IsAPointInACamera(engine::Camera* cam, const Vector3& wordPos) {
    RequireAlive(cam, "IsAPointInACamera", "camera");
    const Vector3 view = cam->WorldToViewportPoint(wordPos);
    // Viewport coordinates run from 0 to 1 across the picture, with 1 itself excluded here. The z
    // value is the distance in front of the camera, so points behind it fail the near-plane test.
    return view.x >= 0 && view.x < 1 && view.y >= 0 && view.y < 1 && view.z >= cam->NearClipPlane() &&
           view.z <= cam->FarClipPlane();
}
bool Util::IsAPointInACamera(engine::Camera* cam, float x, float y, float z) {
    return IsAPointInACamera(cam, {x, y, z});
}

// Returns 1 when the child's left edge lies outside, 2 when its right edge does, and 0 otherwise.
// The left edge is tested first, so a child that sticks out on both sides gives 1.
int32_t Util::Contains(RectTransform* container, RectTransform* child) {
    engine::Camera* camera = LogicManager::UiCamera();
    // Zero also covers the case where nothing can be tested, so it does not prove containment.
    if (!engine::EngineObject::IsAlive(child) || !engine::EngineObject::IsAlive(container) || !camera)
        return 0;
    const std::array<Vector3, 4> corners = child->GetWorldCorners();
    // Tests the midpoint of the left edge, moved inwards by 0.001 so that a child flush with the
    // container is not rejected by rounding. An edge at x 10 running from y 2 to 6 is probed at
    // (10.001, 4). Top and bottom edges are not examined.
    const Vector3 left(corners[0].x + 0.001f, (corners[0].y + corners[1].y) / 2, 0);
    if (!containsScreenPoint(*container, camera->WorldToScreenPoint(left), *camera)) return 1;
    const Vector3 right(corners[2].x - 0.001f, (corners[2].y + corners[3].y) / 2, 0);
    return containsScreenPoint(*container, camera->WorldToScreenPoint(right), *camera) ? 0 : 2;
}
// A dead child or one without a UI rectangle becomes null, for which the rectangle overload
// returns 0.
int32_t Util::Contains(RectTransform* container, engine::Transform* child) {
    return Contains(container, engine::EngineObject::IsAlive(child) ? rectOf(child) : nullptr);
}
int32_t Util::Contains(RectTransform* container, engine::GameObject* child) {
    return Contains(container,
                    engine::EngineObject::IsAlive(child) ? rectOf(child->GetTransform()) : nullptr);
}

core::RaycastHit Util::Raycast(const engine::Ray& ray, float maxDistance, int32_t layerMask) {
    // A miss is returned as a default-constructed hit rather than as an error, so callers have to
    // recognise it from the fields.
    return engine::Physics::Raycast(ray, maxDistance, layerMask).value_or(core::RaycastHit{});
}

}  // namespace tarvix::shell
