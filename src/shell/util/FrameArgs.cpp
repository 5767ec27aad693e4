// FrameArgs: the per-frame call.
#include "shell/util/FrameArgs.hpp"

#include <array>

#include "platform/engine/Time.hpp"

namespace tarvix::shell {

void CallWithFrameArgs(bridge::LuaFunction& function) {
    const std::array<core::Var, 2> args{core::Var(static_cast<double>(engine::Time::UnscaledTime())),
                                        core::Var(static_cast<double>(engine::Time::UnscaledDeltaTime()))};
    function.call(args);
}

}  // namespace tarvix::shell
