// FrameArgs: the two numbers every per-frame script call receives.
#pragma once

#include "bridge/handles/LuaFunction.hpp"

namespace tarvix::shell {

// Calls `function` with the unscaled time since start-up and the unscaled duration of the last
// frame, in seconds, read now; script failures go to the state's error function, and a handle
// that cannot be called (disposed, its state gone) is logged, so a caller walking a list goes on.
void CallWithFrameArgs(bridge::LuaFunction& function);

}  // namespace tarvix::shell
