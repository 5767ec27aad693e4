// WaitForSeconds: waits scaled seconds (affected by Time's scale) before a yielding routine resumes.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/engine/detail/SecondsWait.hpp"

namespace tarvix::engine {

class WaitForSeconds final : public detail::SecondsWait {
    TARVIX_OBJECT(WaitForSeconds)

public:
    explicit WaitForSeconds(float seconds) : SecondsWait(seconds) {}
};

}  // namespace tarvix::engine
