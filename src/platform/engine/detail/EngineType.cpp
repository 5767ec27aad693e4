/*
 * Registers a run-time type under the engine's module name, derived from the given base type.
 */
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine::detail {

const core::Type& RegisterEngineType(const char* fullName, const core::Type& base) {
    return core::TypeRegistry::Instance().Register(
        {.fullName = fullName, .module = "Tarvix.Engine", .base = &base});
}

}  // namespace tarvix::engine::detail
