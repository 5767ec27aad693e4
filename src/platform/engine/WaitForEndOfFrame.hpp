// WaitForEndOfFrame: resumes a yielding routine after every LateUpdate of the frame.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class WaitForEndOfFrame final : public core::Object {
    TARVIX_OBJECT(WaitForEndOfFrame)

public:
    WaitForEndOfFrame() = default;
};

}  // namespace tarvix::engine
