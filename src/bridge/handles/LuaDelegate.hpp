// LuaDelegate: the function handle that stands behind framework delegates made from a script function.
#pragma once

#include <lua.hpp>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::bridge {

// One per script function and state at a time: the script global "__LuaDelegate" maps the function
// to this handle's registry reference. The framework delegate holds this handle strongly and the
// handle holds the delegate only weakly (`d`), so dropping the last framework holder frees the
// handle, whose release also removes the "__LuaDelegate" entry. (Lookup and creation come with the
// delegate marshalling.)
class LuaDelegate : public LuaFunction {
    TARVIX_OBJECT(LuaDelegate)

public:
    LuaDelegate(lua_State* L, int reference);

    // The release operation: clears the function's "__LuaDelegate" entry, then drops the reference.
    static void unref(lua_State* L, int r);

    core::WeakRef<core::Object> d;  // the framework delegate made for this function, if any
};

}  // namespace tarvix::bridge
