// Graphic: base of the UI components that show something and can be hit by the pointer.
#pragma once

#include <vector>

#include "platform/core/Color.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/RectTransform.hpp"

namespace tarvix::uikit {

class Canvas;

// A graphic adds a RectTransform to its object when it has a plain one. It is a ray cast target when
// raycastTarget is set, it is enabled on an active object, and its nearest canvas is enabled.
class Graphic : public engine::Behaviour {
    TARVIX_OBJECT(Graphic)

public:
    const core::Color& Color() const { return m_color; }
    void SetColor(const core::Color& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    engine::RectTransform* Rect() const { return dynamic_cast<engine::RectTransform*>(GetTransform()); }
    // The nearest canvas at or above this object, or null.
    Canvas* GetCanvas() const;
    // Its place in the drawing order of its canvas: later in the hierarchy (depth first) is on top.
    int32_t Depth() const;

    // Every enabled graphic on an active object, in order of enabling.
    static const std::vector<Graphic*>& AllEnabled();

protected:
    Graphic() = default;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    core::Color m_color{1, 1, 1, 1};  // tint
    bool m_raycastTarget = true;      // takes part in pointer ray casts
};

}  // namespace tarvix::uikit
