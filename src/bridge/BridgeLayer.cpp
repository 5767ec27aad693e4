/*
 * Both functions are empty, so calling them changes no state.
 */
#include "bridge/BridgeLayer.hpp"

namespace tarvix::bridge {

void Register() {}

void ResetForTests() {}

}  // namespace tarvix::bridge
