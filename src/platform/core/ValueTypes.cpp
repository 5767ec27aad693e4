// The registered types of the engine's value records, and the colour conversions.
#include <algorithm>
#include <cmath>

#include "platform/core/Boxed.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/LayerMask.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/RaycastHit.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::core {

// Converts colours between byte and float channels and between gamma and linear values. Dividing
// by 255 here and rounding in ToByte are inverse, so each byte survives the round trip. Neither
// constructor applies the gamma curves; a caller that needs them calls them separately, one
// channel at a time.
Color::Color(const Color32& bytes)
    : r(bytes.r / 255.0f), g(bytes.g / 255.0f), b(bytes.b / 255.0f), a(bytes.a / 255.0f) {}

// The sRGB curve up to 1: a straight line near zero, then a power, so 0.5 gives about 0.214. Above
// 1 a plain power continues from the same point, and negative input stays negative.
float Color::GammaToLinear(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    if (value < 1) return static_cast<float>(std::pow((value + 0.055) / 1.055, 2.4));
    return static_cast<float>(std::pow(static_cast<double>(value), 2.4));
}

// Undoes GammaToLinear for values from zero up, switching at 0.04045 / 12.92, about 0.0031308.
// Negative input gives 0.
float Color::LinearToGamma(float value) {
    if (value <= 0) return 0;
    if (value <= 0.0031308f) return value * 12.92f;
    if (value <= 1) return static_cast<float>(1.055 * std::pow(static_cast<double>(value), 1 / 2.4) - 0.055);
    return static_cast<float>(std::pow(static_cast<double>(value), 1 / 2.4));
}

namespace {
uint8_t ToByte(float channel) {
    if (!(channel > 0)) return 0;  // also NaN
    // Clamping first keeps the result within a byte, even for infinity. Halves round up: 0.5 gives
    // 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}
}  // namespace

Color32::Color32(const Color& color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

TARVIX_DEFINE_VALUE_TYPE(Vector2, "Engine.Vector2")
TARVIX_DEFINE_VALUE_TYPE(Vector3, "Engine.Vector3")
TARVIX_DEFINE_VALUE_TYPE(Vector4, "Engine.Vector4")
TARVIX_DEFINE_VALUE_TYPE(Quaternion, "Engine.Quaternion")
TARVIX_DEFINE_VALUE_TYPE(Color, "Engine.Color")
TARVIX_DEFINE_VALUE_TYPE(Color32, "Engine.Color32")
TARVIX_DEFINE_VALUE_TYPE(Rect, "Engine.Rect")
TARVIX_DEFINE_VALUE_TYPE(LayerMask, "Engine.LayerMask")
TARVIX_DEFINE_VALUE_TYPE(RaycastHit, "Engine.RaycastHit")
TARVIX_DEFINE_VALUE_TYPE(RaycastHit2D, "Engine.RaycastHit2D")

}  // namespace tarvix::core
