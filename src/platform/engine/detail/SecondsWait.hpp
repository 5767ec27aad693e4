// SecondsWait: the shared part of the timed wait objects.
#pragma once

#include "platform/core/Object.hpp"

namespace tarvix::engine::detail {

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
