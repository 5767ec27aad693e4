/*
 * Defines the engine type of the coefficient record, based on engine::Asset.
 */
#include "world/lighting/SH9Data.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SH9Data, "SH9Data", engine::Asset)

}  // namespace tarvix::world
