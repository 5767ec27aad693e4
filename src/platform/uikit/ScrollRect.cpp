/*
 * Turns drags, scroll steps and frame updates into moves of the content's anchored position.
 * OnBeginDrag stores where the press and the content were, and OnDrag derives each position from
 * that pair. LateUpdate measures the velocity while a drag lasts and spends it in a glide or a
 * spring afterwards. The limits come from OffsetFor, which compares ContentBounds with ViewBounds
 * in the viewport's local space. Drags, scrolls and LateUpdate write through
 * SetContentAnchoredPosition, which drops disabled axes; the normalized setters write directly.
 */
#include "platform/uikit/ScrollRect.hpp"

#include <cmath>
#include <limits>

#include "platform/engine/Time.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

using core::Vector2;
using engine::EngineObject;
using engine::RectTransform;

TARVIX_DEFINE_ENGINE_ENUM(MovementType, "Engine.UI.ScrollRect.MovementType", {"Unrestricted", 0},
                          {"Elastic", 1}, {"Clamped", 2})
TARVIX_DEFINE_ENGINE_TYPE(ScrollRect, "Engine.UI.ScrollRect", engine::ScriptBehaviour)

namespace {

[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<ScrollRect>();
    engine::detail::MemberDecl<ScrollRect>()
        .Property("horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical)
        .Property("movementType", &ScrollRect::GetMovementType, &ScrollRect::SetMovementType)
        .Property("elasticity", &ScrollRect::Elasticity, &ScrollRect::SetElasticity)
        .Property("inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia)
        .Property("decelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("scrollSensitivity", &ScrollRect::ScrollSensitivity, &ScrollRect::SetScrollSensitivity);
    return true;
}();

// Returns a reference, so loops over the axes can write a component by index; 0 is x and anything
// else is y.
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an elastic view follows a pull of `overStretch` beyond its bounds: less the farther it goes,
// never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    // Guards the division by the view size below.
    if (viewSize <= 0) return 0;
    // A pull of 100 on a view of 200 gives (1 - 1 / 1.275) * 200, about 43; the sign of the pull
    // is kept.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.f : 1.f);
}

constexpr float kSettled = 0.01f;  // content units from its target at which a spring rests

// A critically damped spring from `current` towards `target` that settles in about `smoothTime`;
// `speed` carries over between steps.
float SpringTowards(float current, float target, float& speed, float smoothTime, float deltaTime) {
    // Keeps omega finite when the smoothing time is 0.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for any x from 0 up, so a long frame cannot
    // make the spring diverge. With a smoothing time of 0.1 and a step of 0.02, x is 0.4 and the
    // decay about 0.67; from 0 towards 100 at rest, the first step reaches about 6.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // No overshoot, and no endless creeping up on the target.
    if ((target - current > 0) == (result > target) || std::fabs(result - target) < kSettled) {
        result = target;
        speed = 0;
    }
    return result;
}

}  // namespace

// A reference to a destroyed object reads as null, so callers need only a null test.
RectTransform* ScrollRect::Content() const {
    return EngineObject::IsAlive(m_content.get()) ? m_content.get() : nullptr;
}

RectTransform* ScrollRect::Viewport() const {
    return EngineObject::IsAlive(m_viewport.get()) ? m_viewport.get() : nullptr;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = Viewport()) return viewport;
    return dynamic_cast<RectTransform*>(GetTransform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    if (!view) return {};
    const core::Rect rect = view->GetRect();
    return {{rect.XMin(), rect.YMin()}, {rect.XMax(), rect.YMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* content = Content();
    RectTransform* view = ViewRect();
    // Without content the two bounds are equal, so nothing counts as out of place.
    if (!content || !view) return ViewBounds();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starts inverted, so the first corner sets both ends.
    Bounds bounds{{kInf, kInf}, {-kInf, -kInf}};
    for (const core::Vector3& corner : content->GetWorldCorners()) {
        // Going through world space takes in the content's own scale and rotation; the result is
        // the box around its corners.
        const core::Vector3 local = view->InverseTransformPoint(corner);
        bounds.min = {std::fmin(bounds.min.x, local.x), std::fmin(bounds.min.y, local.y)};
        bounds.max = {std::fmax(bounds.max.x, local.x), std::fmax(bounds.max.y, local.y)};
    }
    const Bounds viewBounds = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {  // a short content fills the view around its pivot
        const float excess = (Axis(viewBounds.max, axis) - Axis(viewBounds.min, axis)) -
                             (Axis(bounds.max, axis) - Axis(bounds.min, axis));
        if (excess <= 0) continue;
        const float pivot = Axis(content->Pivot(), axis);
        // With a view 100 high, content 60 high and pivot 1, the excess of 40 all goes below, so
        // the content stays aligned to the top.
        Axis(bounds.min, axis) -= excess * pivot;
        Axis(bounds.max, axis) += excess * (1 - pivot);
    }
    return bounds;
}

// For a view from 0 to 100 and content from -50 to 150, a delta of 70 puts the low end at 20, so
// the offset is -20. ContentBounds is at least as large as the view, so only one side of an axis
// can show a gap.
Vector2 ScrollRect::OffsetFor(const Vector2& delta) const {
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) continue;
        const float min = Axis(content.min, axis) + Axis(delta, axis);
        const float max = Axis(content.max, axis) + Axis(delta, axis);
        if (min > Axis(view.min, axis))
            Axis(offset, axis) = Axis(view.min, axis) - min;
        else if (max < Axis(view.max, axis))
            Axis(offset, axis) = Axis(view.max, axis) - max;
    }
    return offset;
}

float ScrollRect::NormalizedOn(int axis) const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden =
        (Axis(content.max, axis) - Axis(content.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
    // Nothing is hidden, so the division below is impossible; the answer is one end or the other,
    // depending on which way the content is displaced.
    if (hidden <= 0) return Axis(view.min, axis) > Axis(content.min, axis) ? 1.f : 0.f;
    return (Axis(view.min, axis) - Axis(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
    RectTransform* content = Content();
    if (!content) return;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden =
        (Axis(bounds.max, axis) - Axis(bounds.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
    // With a view from 0 to 100, content from -50 to 150 and a value of 0.25, the low end should
    // be at -25, so the content moves by 25. The value is not limited to 0 to 1, and the
    // horizontal and vertical switches are not consulted.
    const float wantedMin = Axis(view.min, axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    Axis(position, axis) += wantedMin - Axis(bounds.min, axis);
    content->SetAnchoredPosition(position);
}

Vector2 ScrollRect::NormalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    SetNormalizedOn(0, position.x);
    SetNormalizedOn(1, position.y);
}

bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
    // A disabled view declines every kind, which lets the event system look further up the parents
    // for a handler.
    if (!IsActiveAndEnabled()) return false;
    switch (kind) {
        case PointerEventKind::PotentialDrag:
        case PointerEventKind::BeginDrag:
        case PointerEventKind::Drag:
        case PointerEventKind::EndDrag:
        case PointerEventKind::Scroll:
            return true;
        default:
            return false;
    }
}

void ScrollRect::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::PotentialDrag:
            return OnPotentialDrag(data);
        case PointerEventKind::BeginDrag:
            return OnBeginDrag(data);
        case PointerEventKind::Drag:
            return OnDrag(data);
        case PointerEventKind::EndDrag:
            return OnEndDrag(data);
        case PointerEventKind::Scroll:
            return OnScroll(data);
        default:
            return;
    }
}

void ScrollRect::Start() {
    if (RectTransform* content = Content()) m_previousPosition = content->AnchoredPosition();
}

// A press stops a glide even if no drag follows. An elastic view out of bounds still springs back
// until the drag begins.
void ScrollRect::OnPotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* content = Content();
    RectTransform* view = ViewRect();
    if (!IsActiveAndEnabled() || !content || !view) return;
    Vector2 local;
    // Measured from the press, not the current point, so the distance covered before the drag was
    // recognised is not lost. If the ray misses the plane, no drag starts here.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.pressPosition,
                                                                  data.pressEventCamera.get(), local))
        return;
    m_pointerStartLocal = local;
    m_contentStartPosition = content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = Content();
    RectTransform* view = ViewRect();
    if (!m_dragging || !IsActiveAndEnabled() || !content || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                  data.pressEventCamera.get(), local))
        return;
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // OffsetFor reads the content's present bounds, so it needs the shift from the present
    // position, not from the start of the drag.
    const Vector2 offset = OffsetFor(position - content->AnchoredPosition());
    position += offset;
    // The offset has just put the content back at its edge; this gives part of the pull back.
    // Pulled 100 past the edge of a view of 200, the content ends about 43 past it. Within bounds
    // the offset is 0 and nothing changes.
    if (m_movementType == MovementType::Elastic) {
        const Bounds viewBounds = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            Axis(position, axis) -=
                RubberDelta(Axis(offset, axis), Axis(viewBounds.max, axis) - Axis(viewBounds.min, axis));
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left alone, since LateUpdate uses it for the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = Content();
    if (!IsActiveAndEnabled() || !content) return;
    Vector2 position = content->AnchoredPosition() - data.scrollDelta * m_scrollSensitivity;
    // Only a clamped view is limited at once; an elastic one may leave its bounds here and is
    // brought back by LateUpdate.
    if (m_movementType == MovementType::Clamped)
        position += OffsetFor(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = Content();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    // An unchanged position is not written again.
    if (position.x != current.x || position.y != current.y) content->SetAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    const float deltaTime = engine::Time::UnscaledDeltaTime();
    // The step is also a divisor below, so a frame without elapsed time is skipped whole.
    if (!content || deltaTime <= 0) return;
    const Vector2 offset = OffsetFor({});
    if (!m_dragging && (offset.x != 0 || offset.y != 0 || m_velocity.x != 0 || m_velocity.y != 0)) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = Axis(m_velocity, axis);
            if (!AxisOn(axis)) {
                speed = 0;
            } else if (m_movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                const float from = Axis(position, axis);
                // The target is exactly the edge, and the speed left from the drag or glide
                // carries into the spring.
                Axis(position, axis) =
                    SpringTowards(from, from + Axis(offset, axis), speed, m_elasticity, deltaTime);
            } else if (m_inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135 a speed of
                // 1000 falls to 135 after one second, in however many frames.
                speed *= std::pow(m_decelerationRate, deltaTime);
                // The decay alone would only approach 0, so speeds below one unit per second end
                // the glide.
                if (std::fabs(speed) < 1) speed = 0;
                Axis(position, axis) += speed * deltaTime;
            } else {
                speed = 0;
            }
        }
        if (m_movementType == MovementType::Clamped)
            position += OffsetFor(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia) {
        const Vector2 moved = (content->AnchoredPosition() - m_previousPosition) / deltaTime;
        // Blending evens out jumps between frames: a frame of 0.02 seconds counts for 0.2, and one
        // of 0.1 or longer replaces the old value. Holding the pointer still before the release
        // lets the velocity fade.
        m_velocity = Vector2::Lerp(m_velocity, moved, std::fmin(1.f, deltaTime * 10));
    }
    // Stored after the measurement and also while no drag runs, so the first frame of a drag does
    // not count earlier movement as its own.
    m_previousPosition = content->AnchoredPosition();
}

}  // namespace tarvix::uikit
