// Ease: the easing curves of the tween stand-in, numbered by the codes scripts pass.
#pragma once

#include <cstdint>

#include "platform/core/Type.hpp"

namespace tarvix::tween {

// Codes: 0 unset (eases as Linear, the default of every tween), 1 linear, then the in, out and
// in-out forms of each family in this order; 36 and 37 are reserved and name no curve.
enum class Ease : int32_t {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};
TARVIX_DECLARE_TYPE(Ease);

// Shape parameters, read by some families only.
struct EaseShape {
    // Back: how far the curve swings past its ends. Elastic: the amplitude (below 1 counts as 1).
    // Flash: the number of flashes (rounded, at least 1).
    float overshoot = 1.70158f;
    // Elastic: the length of one oscillation as a fraction of the duration (0 or less: 0.3).
    // The other families do not read it.
    float period = 0;
};

// The eased position of `position` (0 at the start, 1 at the end): exactly 0 at or below 0 and
// exactly 1 at or above 1 for every curve, so a tween always ends on its end value; in between,
// Elastic and Back leave the range [0, 1]. Flash rises and falls back 2n-1 times, ending up;
// InFlash weights its swings towards the end, OutFlash towards the start.
float Evaluate(Ease ease, float position, EaseShape shape = {});

// The curve of a script's code; fails with argument out of range for a reserved or unknown code.
Ease EaseFromCode(int32_t code);

}  // namespace tarvix::tween
