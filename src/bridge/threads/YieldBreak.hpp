// YieldBreak: ends a framework routine that a script thread yielded, handing values to the thread.
#pragma once

#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

// Met as the current value of a framework routine driven by a script routine: the routine is
// dropped and `values` become the results of the script thread's yield.
class YieldBreak final : public core::Object {
    TARVIX_OBJECT(YieldBreak)

public:
    explicit YieldBreak(std::vector<core::Var> values = {}) : values(std::move(values)) {}

    std::vector<core::Var> values;  // handed to the script thread's resume, in order
};

}  // namespace tarvix::bridge
