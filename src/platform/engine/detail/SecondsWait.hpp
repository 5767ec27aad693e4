// SecondsWait: the shared part of the timed wait objects.
#pragma once

#include "platform/core/Object.hpp"

namespace tarvix::engine::detail {

// Timed waits end when the clock is this close to their due time: frame times summed in doubles fall
// short of the exact sum (ten frames of 0.02 s make 0.19999999999999998 s).
inline constexpr double kDueTolerance = 1e-6;

inline bool IsDue(double now, double due) { return now + kDueTolerance >= due; }

// A number of seconds, counted from the moment the wait is yielded, so one object can be yielded again.
class SecondsWait : public core::Object {
public:
    float Seconds() const { return m_seconds; }

protected:
    explicit SecondsWait(float seconds) : m_seconds(seconds) {}

private:
    float m_seconds;  // seconds to wait
};

}  // namespace tarvix::engine::detail
