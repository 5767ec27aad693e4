// WaitForSecondsRealtime: waits real seconds (unaffected by Time's scale) before a yielding routine resumes.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/engine/detail/SecondsWait.hpp"

namespace tarvix::engine {

class WaitForSecondsRealtime final : public detail::SecondsWait {
    TARVIX_OBJECT(WaitForSecondsRealtime)

public:
    explicit WaitForSecondsRealtime(float seconds) : SecondsWait(seconds) {}
};

}  // namespace tarvix::engine
