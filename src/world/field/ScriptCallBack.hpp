// ScriptCallBack: the one script function through which a field component reports its events.
#pragma once

#include <initializer_list>

#include "bridge/handles/LuaFunction.hpp"

namespace tarvix::world {

// Holds the function, disposes a replaced one and the last one at release, and calls it with an
// integer event code first; nothing is sent while no function is held. Main thread only.
class ScriptCallBack {
public:
    void Set(core::Ref<bridge::LuaFunction> function);
    void Release();
    explicit operator bool() const { return static_cast<bool>(m_function); }
    const core::Ref<bridge::LuaFunction>& Function() const { return m_function; }

    // Synchronous: the script may change the sender, or replace this function, during the call.
    void Send(std::initializer_list<core::Var> event) const;

private:
    core::Ref<bridge::LuaFunction> m_function;  // null while none is set
};

}  // namespace tarvix::world
