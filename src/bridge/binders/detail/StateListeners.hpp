// StateListeners: listeners a script state added to the engine's process-wide events, taken out
// again when that state closes, so that no event calls into a closed state.
#pragma once

#include <functional>
#include <lua.hpp>

#include "platform/core/Object.hpp"

namespace tarvix::bridge::detail {

// Remembers in the state behind `L` how to take `listener` out again; closing the state runs every
// removal still remembered. Owner thread only.
void removeOnClose(lua_State* L, const core::Object& listener, std::function<void()> remove);
// Forgets the last remembered removal of `listener`, which the script took out itself.
void forgetRemoval(lua_State* L, const core::Object& listener);

}  // namespace tarvix::bridge::detail
