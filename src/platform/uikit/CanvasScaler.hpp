// CanvasScaler: sets its canvas's scale factor from the screen size.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/engine/Behaviour.hpp"

namespace tarvix::uikit {

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
TARVIX_DECLARE_TYPE(ScaleMode);

// With ScaleWithScreenSize the factor blends, in log space, the width ratio (match 0) and the
// height ratio (match 1) of the screen to the reference resolution; with ConstantPixelSize it is the
// scale factor set here. Applied whenever its canvas refreshes.
class CanvasScaler final : public engine::Behaviour {
    TARVIX_OBJECT(CanvasScaler)

public:
    CanvasScaler() = default;

    ScaleMode UiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode) { m_mode = mode; }
    const core::Vector2& ReferenceResolution() const { return m_reference; }
    void SetReferenceResolution(const core::Vector2& size) { m_reference = size; }
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = match < 0 ? 0 : (match > 1 ? 1 : match); }
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }

    // The factor for the current screen.
    float ComputeScaleFactor() const;

private:
    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
    core::Vector2 m_reference{800, 600};  // pixels the layout was made for
    float m_match = 0;                    // 0 width, 1 height
    float m_scaleFactor = 1;              // constant pixel size factor
};

}  // namespace tarvix::uikit
