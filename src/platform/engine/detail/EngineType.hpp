// EngineType: registration of the engine layer's run-time types.
#pragma once

#include "platform/core/Type.hpp"

namespace tarvix::engine::detail {

// Registers a class of the engine module ("Tarvix.Engine") derived from `base`.
const core::Type& RegisterEngineType(const char* fullName, const core::Type& base);

}  // namespace tarvix::engine::detail
