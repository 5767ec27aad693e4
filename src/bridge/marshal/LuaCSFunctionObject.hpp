// LuaCSFunctionObject: a framework function held as an object, callable from scripts.
#pragma once

#include <functional>
#include <lua.hpp>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// The object form of a script-callable framework function (it answers under the result
// convention). Its userdata carry the metatable that makes them callable (TarvixVarObject::init).
class LuaCSFunctionObject final : public core::Object {
    TARVIX_OBJECT(LuaCSFunctionObject)

public:
    using Function = std::function<int(lua_State* L)>;

    explicit LuaCSFunctionObject(Function function) : m_function(std::move(function)) {}

    int Invoke(lua_State* L) const { return m_function(L); }

private:
    Function m_function;
};

}  // namespace tarvix::bridge
