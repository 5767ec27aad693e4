// Slider: a control whose value the pointer sets along its rectangle.
#pragma once

#include "platform/engine/EngineEvent.hpp"
#include "platform/uikit/Selectable.hpp"

namespace tarvix::uikit {

// Left to right: a press or a drag sets the value from where the pointer is across the slider's
// rectangle. The value stays within [minValue, maxValue], rounded with wholeNumbers.
class Slider final : public Selectable {
    TARVIX_OBJECT(Slider)

public:
    Slider() = default;

    float MinValue() const { return m_min; }
    void SetMinValue(float value);
    float MaxValue() const { return m_max; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float Value() const { return m_value; }
    // Raises the value-changed event when the value changes.
    void SetValue(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    engine::EngineEvent<float>& OnValueChanged() { return *m_onValueChanged; }

private:
    bool Handles(PointerEventKind kind) const override;
    void Handle(PointerEventKind kind, PointerEventData& data) override;
    float Clamped(float value) const;

    float m_min = 0;
    float m_max = 1;
    bool m_wholeNumbers = false;  // values are rounded to integers
    float m_value = 0;            // within [m_min, m_max]
    core::Ref<engine::EngineEvent<float>> m_onValueChanged = core::MakeRef<engine::EngineEvent<float>>();
};

}  // namespace tarvix::uikit
