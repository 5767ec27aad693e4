// PlainCall: runs a plain-convention script function and turns a thrown failure into a script error.
#pragma once

#include <exception>
#include <lua.hpp>

namespace tarvix::script_api {

namespace detail {
// Pushes the failure's text (a core::Exception's full text, else what()).
void pushFailure(lua_State* L, const std::exception& failure);
}  // namespace detail

// Bodies report failures by throwing a std::exception, never by lua_error: the script VM's own
// errors pass through uncaught. The text is pushed before the exception is released, so lua_error
// leaves no C++ object behind in this frame.
template <int (*Body)(lua_State*)>
int plainCall(lua_State* L) {
    try {
        return Body(L);
    } catch (const std::exception& failure) {
        detail::pushFailure(L, failure);
    }
    return lua_error(L);
}

}  // namespace tarvix::script_api
