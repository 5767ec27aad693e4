// ScrollRect: a scroll view that moves its content rectangle inside a viewport by drags and scrolls.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/PointerHandler.hpp"

namespace tarvix::uikit {

// How the content may leave the viewport: freely, springing back, or not at all.
enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
TARVIX_DECLARE_TYPE(MovementType);

// The content is a rectangle below the viewport (its own rectangle when none is set), moved by its
// anchored position along the enabled axes. A drag sets the content to where it was when the drag
// began plus the pointer's offset from the press, both in the viewport's plane, so a drag step
// delivered twice moves it once. An elastic view follows a drag beyond its bounds only part of the
// way. After all updates of each frame, on unscaled time, a released view glides on with its velocity
// (decelerating by `decelerationRate` per second) or, when elastic and out of bounds, springs back
// within about `elasticity` seconds. Content smaller than the viewport counts as the viewport's size
// around its pivot. Main thread only.
class ScrollRect : public engine::ScriptBehaviour, public PointerHandler {
    TARVIX_OBJECT(ScrollRect)

public:
    ScrollRect() = default;

    engine::RectTransform* Content() const;
    void SetContent(engine::RectTransform* content) { m_content = core::Ref<engine::RectTransform>(content); }
    engine::RectTransform* Viewport() const;
    void SetViewport(engine::RectTransform* viewport) {
        m_viewport = core::Ref<engine::RectTransform>(viewport);
    }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }
    MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float Elasticity() const { return m_elasticity; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    bool Inertia() const { return m_inertia; }
    void SetInertia(bool on) { m_inertia = on; }
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { m_scrollSensitivity = sensitivity; }
    const core::Vector2& Velocity() const { return m_velocity; }
    void SetVelocity(const core::Vector2& velocity) { m_velocity = velocity; }

    // 0 shows the content's left (bottom) end, 1 its right (top) end; setting moves the content.
    core::Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const core::Vector2& position);
    float HorizontalNormalizedPosition() const { return NormalizedOn(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
    float VerticalNormalizedPosition() const { return NormalizedOn(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }

    // The pointer steps, which the event system delivers and other components may pass on.
    virtual void OnPotentialDrag(PointerEventData& data);
    virtual void OnBeginDrag(PointerEventData& data);
    virtual void OnDrag(PointerEventData& data);
    virtual void OnEndDrag(PointerEventData& data);
    // Moves the content against the scroll delta, times the sensitivity.
    virtual void OnScroll(PointerEventData& data);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    // Takes the content's position as the one of the last frame.
    void Start() override;

protected:
    // Moves the content along the enabled axes.
    virtual void SetContentAnchoredPosition(core::Vector2 position);
    void LateUpdate() override;

private:
    // Lower-left and upper-right corners in the viewport's local space.
    struct Bounds {
        core::Vector2 min;
        core::Vector2 max;
    };
    engine::RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content, moved by `delta`, must move back to lie within the viewport.
    core::Vector2 OffsetFor(const core::Vector2& delta) const;
    bool AxisOn(int axis) const { return axis == 0 ? m_horizontal : m_vertical; }
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float value);

    core::Ref<engine::RectTransform> m_content;   // what moves
    core::Ref<engine::RectTransform> m_viewport;  // the visible window; own rectangle when null
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;             // seconds of the spring back
    bool m_inertia = true;                 // glide on after a release
    float m_decelerationRate = 0.135f;     // share of the velocity kept after a second
    float m_scrollSensitivity = 1;         // content units per scroll unit
    core::Vector2 m_velocity;              // content units per second
    bool m_dragging = false;               // between a begin and an end of a drag
    core::Vector2 m_pointerStartLocal;     // the press, in the viewport's plane
    core::Vector2 m_contentStartPosition;  // the content's anchored position when the drag began
    core::Vector2 m_previousPosition;      // the content's anchored position at the last frame
};

}  // namespace tarvix::uikit
