/*
 * Turns a pointer position into a value between two limits and announces changes. Presses and
 * drags reach Handle, which works out a fraction of the rectangle's width and gives it to
 * SetNormalizedValue. Changes of m_value go through SetValue, which passes them through Clamped
 * first.
 */
#include "platform/uikit/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Slider, "Engine.UI.Slider", Selectable)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Slider>();
    engine::detail::MemberDecl<Slider>()
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::Value, &Slider::SetValue);
    return true;
}();
}  // namespace

float Slider::Clamped(float value) const {
    // The limits may be set in reverse order, and std::clamp needs low <= high: m_min 10 and m_max
    // 0 give 0 and 10.
    float low = std::min(m_min, m_max), high = std::max(m_min, m_max);
    value = std::clamp(value, low, high);
    return m_wholeNumbers ? std::round(value) : value;
}

void Slider::SetMinValue(float value) {
    m_min = value;
    // Fits the current value to the new limit, raising the event if that moves it.
    SetValue(m_value);
}

void Slider::SetMaxValue(float value) {
    m_max = value;
    SetValue(m_value);
}

void Slider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    SetValue(m_value);
}

void Slider::SetValue(float value) {
    float clamped = Clamped(value);
    if (clamped == m_value) return;
    m_value = clamped;
    m_onValueChanged->Invoke(m_value);
}

// Equal limits give 0 instead of a division by zero.
float Slider::NormalizedValue() const { return m_max == m_min ? 0 : (m_value - m_min) / (m_max - m_min); }

void Slider::SetNormalizedValue(float fraction) { SetValue(m_min + (m_max - m_min) * fraction); }

bool Slider::Handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::BeginDrag;
}

void Slider::Handle(PointerEventKind kind, PointerEventData& data) {
    if (kind == PointerEventKind::BeginDrag) return;  // taken, so that drags come here
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    core::Vector2 local;
    if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *rect, data.position, data.pressEventCamera.get(), local))
        return;
    core::Rect area = rect->GetRect();
    // With area.x -50, width 200 and local.x 0 the fraction is 50 / 200 = 0.25. A drag beyond
    // either end stays at that limit, and a rectangle without width leaves the value alone.
    if (area.width > 0) SetNormalizedValue(std::clamp((local.x - area.x) / area.width, 0.0f, 1.0f));
}

}  // namespace tarvix::uikit
