/*
 * Defines the engine type information of two data-only components; their tables are evaluated by
 * EffectVisibility.
 */
#include "world/effects/EffectAnimaControl.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(EffectAnimaControl, "EffectAnimaControl", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(EffectAnimaControlEx, "EffectAnimaControlEx", engine::ScriptBehaviour)

}  // namespace tarvix::world
