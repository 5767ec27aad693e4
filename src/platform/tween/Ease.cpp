// Ease: the curve formulas, each over a position in (0, 1).
#include "platform/tween/Ease.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::tween {

// Maps a position between 0 and 1 to its eased counterpart, without keeping any state. Evaluate
// answers the two ends itself and passes only inner positions to evaluateInside, which works out
// the linear and flash curves directly and derives the others from the in forms in inCurve. That
// derivation is arithmetic on the enum's numbers: from InSine to InOutBounce the codes must stay
// in threes, ordered in, out, in-out. EaseFromCode checks a raw code before it becomes an Ease.
TARVIX_DEFINE_ENUM(Ease, "Tweening.Ease", {"Unset", 0}, {"Linear", 1}, {"InSine", 2}, {"OutSine", 3},
                   {"InOutSine", 4}, {"InQuad", 5}, {"OutQuad", 6}, {"InOutQuad", 7}, {"InCubic", 8},
                   {"OutCubic", 9}, {"InOutCubic", 10}, {"InQuart", 11}, {"OutQuart", 12}, {"InOutQuart", 13},
                   {"InQuint", 14}, {"OutQuint", 15}, {"InOutQuint", 16}, {"InExpo", 17}, {"OutExpo", 18},
                   {"InOutExpo", 19}, {"InCirc", 20}, {"OutCirc", 21}, {"InOutCirc", 22}, {"InElastic", 23},
                   {"OutElastic", 24}, {"InOutElastic", 25}, {"InBack", 26}, {"OutBack", 27},
                   {"InOutBack", 28}, {"InBounce", 29}, {"OutBounce", 30}, {"InOutBounce", 31}, {"Flash", 32},
                   {"InFlash", 33}, {"OutFlash", 34}, {"InOutFlash", 35})

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int32_t kLastCode = static_cast<int32_t>(Ease::InOutFlash);

// The in form of each family; the out and in-out forms are built from it.
double inCurve(Ease family, double p, EaseShape shape) {
    switch (family) {
        case Ease::InSine:
            return 1 - std::cos(p * kPi / 2);
        case Ease::InQuad:
            return p * p;
        case Ease::InCubic:
            return p * p * p;
        case Ease::InQuart:
            return p * p * p * p;
        case Ease::InQuint:
            return p * p * p * p * p;
        case Ease::InExpo:
            // Tends to about 0.001 rather than 0 as p nears 0, so the exact start comes from
            // Evaluate.
            return std::exp2(10 * (p - 1));
        case Ease::InCirc:
            return 1 - std::sqrt(1 - p * p);
        case Ease::InElastic: {
            // An amplitude of at least 1 keeps 1 / amplitude within the domain of asin.
            const double amplitude = std::max(1.0, static_cast<double>(shape.overshoot));
            const double period = shape.period > 0 ? shape.period : 0.3;
            // Phase that makes the curve meet 1 at p = 1: there the sine is -1 / amplitude, and
            // the factor -amplitude turns it into 1.
            const double shift = period / (2 * kPi) * std::asin(1 / amplitude);
            return -amplitude * std::exp2(10 * (p - 1)) * std::sin((p - 1 - shift) * 2 * kPi / period);
        }
        case Ease::InBack:
            // Dips below 0 first: with overshoot 1.70158, p = 0.5 gives 0.25 * (1.35079 -
            // 1.70158), about -0.088.
            return p * p * ((shape.overshoot + 1) * p - shape.overshoot);
        case Ease::InBounce: {
            // The out bounce mirrored.
            double q = 1 - p;
            // k is d squared, so the first arc reaches 1 at q = 1 / d. The later arcs are the same
            // parabola moved sideways and up so that they meet at 1: at q = 2 / d the second gives
            // 0.25 + 0.75.
            constexpr double k = 7.5625, d = 2.75;
            double out;
            if (q < 1 / d) {
                out = k * q * q;
            } else if (q < 2 / d) {
                q -= 1.5 / d;
                out = k * q * q + 0.75;
            } else if (q < 2.5 / d) {
                q -= 2.25 / d;
                out = k * q * q + 0.9375;
            } else {
                q -= 2.625 / d;
                out = k * q * q + 0.984375;
            }
            return 1 - out;
        }
        default:
            return p;
    }
}

// A triangle wave through 2n-1 half swings: 0 at 0, 1 at 1.
double flash(double p, EaseShape shape) {
    const double flashes = std::max(1.0, std::round(static_cast<double>(shape.overshoot)));
    // With 2 flashes x runs from 0 to 3. At p = 0.5 it is 1.5, in the odd, falling swing, so the
    // result is 1 - 0.5. The odd number of swings makes the last one rise.
    const double x = p * (2 * flashes - 1);
    const double whole = std::floor(x);
    const double part = x - whole;
    return std::fmod(whole, 2) == 0 ? part : 1 - part;
}

double evaluateInside(Ease ease, double p, EaseShape shape) {
    // Linear and the flash curves must return before the family arithmetic below, which holds only
    // for the groups of three.
    if (ease == Ease::Unset || ease == Ease::Linear) return p;
    if (ease == Ease::Flash) return flash(p, shape);
    if (ease == Ease::InFlash) return p * flash(p, shape);
    if (ease == Ease::OutFlash) return 1 - (1 - p) * (1 - flash(p, shape));
    if (ease == Ease::InOutFlash)
        return p < 0.5 ? evaluateInside(Ease::InFlash, 2 * p, shape) / 2
                       : 0.5 + evaluateInside(Ease::OutFlash, 2 * p - 1, shape) / 2;
    // Families of three from InSine on: in, out, in-out.
    const int32_t offset = static_cast<int32_t>(ease) - static_cast<int32_t>(Ease::InSine);
    // Rounds down to the family's in form: OutQuad is 6, offset 4, and 4 / 3 * 3 = 3 leads to code
    // 5, InQuad. The remainder 1 then selects the out form.
    const Ease in = static_cast<Ease>(static_cast<int32_t>(Ease::InSine) + offset / 3 * 3);
    switch (offset % 3) {
        case 0:
            return inCurve(in, p, shape);
        case 1:
            return 1 - inCurve(in, 1 - p, shape);
        default:
            // Two half-size copies, the second mirrored, meet at 0.5. InOutQuad at 0.75 gives 1 -
            // 0.25 / 2 = 0.875.
            return p < 0.5 ? inCurve(in, 2 * p, shape) / 2 : 1 - inCurve(in, 2 - 2 * p, shape) / 2;
    }
}

}  // namespace

float Evaluate(Ease ease, float position, EaseShape shape) {
    // Written as a negation so that a NaN position also gives 0.
    if (!(position > 0)) return 0;
    if (position >= 1) return 1;
    return static_cast<float>(evaluateInside(ease, position, shape));
}

Ease EaseFromCode(int32_t code) {
    if (code < 0 || code > kLastCode)
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "ease code " + std::to_string(code) + " names no easing curve");
    return static_cast<Ease>(code);
}

}  // namespace tarvix::tween
