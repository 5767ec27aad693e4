// Damping: the smooth-damp as the exact solution of a critically damped spring, its exponential
// approximated by the rational 1 / (1 + x + 0.48 x² + 0.235 x³).
#include "platform/core/Damping.hpp"

#include <algorithm>

namespace tarvix::core {
namespace {

// At x = 1 this gives 1 / 2.715, about 0.3683, against 0.3679 for the true exponential.
float Decay(float omegaDelta) {
    float x = omegaDelta;
    return 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The negated test also returns early for a NaN delta, before velocity is touched.
    if (!(deltaTime > 0)) return current;
    // The floor keeps omega finite when the smooth time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float decay = Decay(omega * deltaTime);
    float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    float reachable = current - change;
    // Needs the old velocity, so it must be computed before the next line overwrites it.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = reachable + (change + temp) * decay;
    // Both sides are true when a rise passes the target (0 towards 10, result 10.2) and both false
    // when a fall does (10 towards 0, result -0.1). Either way the value snaps to the target and
    // stops.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float decay = Decay(omega * deltaTime);
    float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    // Shortens the whole vector rather than each component, so the direction is kept. With the
    // default infinite speed the test is false and nothing is scaled.
    if (change.SqrMagnitude() > maxChange * maxChange) change = change.Normalized() * maxChange;
    Vector3 reachable = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 result = reachable + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target along the direction of
    // travel.
    if (Vector3::Dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vector3::Zero();
    }
    return result;
}

}  // namespace tarvix::core
