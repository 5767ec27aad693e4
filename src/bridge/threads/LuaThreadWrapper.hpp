// LuaThreadWrapper: a script function run in a script thread of its own, resumed by the framework.
#pragma once

#include <lua.hpp>
#include <span>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/TarvixVar.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

// The registry reference keeps the thread alive; it is released through the state's queue.
// Owner thread only, except Dispose.
class LuaThreadWrapper final : public TarvixVar {
    TARVIX_OBJECT(LuaThreadWrapper)

public:
    // A new thread on the function's state with the function on its stack, ready to run.
    explicit LuaThreadWrapper(const LuaFunction& function);

    // Resumes the thread with the arguments (generic push). True when it yielded, with `result` the
    // yielded values (TopObjects); false when it returned, failed (logged) or cannot be resumed.
    bool Resume(core::Var& result, std::span<const core::Var> args = {});
    // The values on the thread's stack: none gives null, one the value, more an object array of
    // positions 1 to count. Nothing is popped.
    core::Var TopObjects(int count) const;
    bool EqualsTo(lua_State* thread) const { return thread != nullptr && thread == _thread; }

    // The base release (queued), then the thread handle is dropped.
    void Dispose();

private:
    lua_State* _thread = nullptr;  // the script thread; null once disposed
};

}  // namespace tarvix::bridge
