/*
 * Keeps keys in ascending time and interpolates between them. The key constructor and Linear both
 * fill the curve through AddKey, whose binary search needs that order and preserves it. Evaluate
 * needs it too, to find the keys around a time and to divide by a span above zero.
 */
#include "platform/core/Curve.hpp"

#include <algorithm>

#include "platform/core/Boxed.hpp"

namespace tarvix::core {

Curve::Curve(std::vector<CurveKey> keys) {
    for (const CurveKey& key : keys) AddKey(key);
}

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
    float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0;
    return Curve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

int Curve::AddKey(const CurveKey& key) {
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const CurveKey& k, float time) { return k.time < time; });
    if (at != m_keys.end() && at->time == key.time)
        *at = key;
    else
        at = m_keys.insert(at, key);
    return static_cast<int>(at - m_keys.begin());
}

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // The negated test also catches a NaN time. Past both end tests the time lies strictly inside
    // the keys, so next is neither begin nor end.
    if (!(time > m_keys.front().time)) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    // For Linear(0, 0, 2, 10) at time 1, s is 0.5 and the four terms are 0, 1.25, 5 and -1.25,
    // which add up to 5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

TARVIX_DEFINE_VALUE_TYPE(Curve, "Engine.Curve")

}  // namespace tarvix::core
