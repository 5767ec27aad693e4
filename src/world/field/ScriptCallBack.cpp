/*
 * Owns one script function and forwards events to it.
 */
#include "world/field/ScriptCallBack.hpp"

#include <span>

namespace tarvix::world {

void ScriptCallBack::Set(core::Ref<bridge::LuaFunction> function) {
    // Setting the same function again must not dispose it.
    if (m_function && m_function != function) m_function->Dispose();
    m_function = std::move(function);
}

void ScriptCallBack::Release() { Set(nullptr); }

void ScriptCallBack::Send(std::initializer_list<core::Var> event) const {
    if (!m_function) return;
    // This extra reference keeps the function object alive if the script replaces it mid-call.
    const core::Ref<bridge::LuaFunction> function = m_function;
    function->call(std::span<const core::Var>(event.begin(), event.size()));
}

}  // namespace tarvix::world
