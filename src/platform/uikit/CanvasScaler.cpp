/*
 * Registers the scaler and its settings under property names, and computes the scale factor from
 * those settings and the current screen size.
 */
#include "platform/uikit/CanvasScaler.hpp"

#include <cmath>

#include "platform/engine/Screen.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_ENUM(ScaleMode, "Engine.UI.CanvasScaler.ScaleMode", {"ConstantPixelSize", 0},
                          {"ScaleWithScreenSize", 1})
TARVIX_DEFINE_ENGINE_TYPE(CanvasScaler, "Engine.UI.CanvasScaler", engine::Behaviour)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<CanvasScaler>();
    engine::detail::MemberDecl<CanvasScaler>()
        .Property("uiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode)
        .Property("referenceResolution", &CanvasScaler::ReferenceResolution,
                  &CanvasScaler::SetReferenceResolution)
        .Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                  &CanvasScaler::SetMatchWidthOrHeight)
        .Property("scaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor);
    return true;
}();
}  // namespace

float CanvasScaler::ComputeScaleFactor() const {
    // A reference side of zero or less gives no usable ratio, so the set factor applies in either
    // mode.
    if (m_mode == ScaleMode::ConstantPixelSize || m_reference.x <= 0 || m_reference.y <= 0)
        return m_scaleFactor;
    float width = std::log2(static_cast<float>(engine::Screen::Width()) / m_reference.x);
    float height = std::log2(static_cast<float>(engine::Screen::Height()) / m_reference.y);
    // In log space doubling and halving cancel out: a 1600 x 300 screen against 800 x 600 gives 1
    // and -1, so match 0.5 gives 2^0 = 1, where the mean of the ratios 2 and 0.5 would be 1.25.
    return std::exp2(width + (height - width) * m_match);
}

}  // namespace tarvix::uikit
