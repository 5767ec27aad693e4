// LuaDelegate: a function handle whose release also clears its "__LuaDelegate" entry.
#include "bridge/handles/LuaDelegate.hpp"

#include "bridge/binding/DelegateBridge.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaDelegate, "Tarvix.LuaDelegate", LuaFunction)

LuaDelegate::LuaDelegate(lua_State* L, int reference) : LuaFunction(L, reference, &LuaDelegate::unref) {}

// Clears the function's "__LuaDelegate" entry only while it still names this reference: a newer
// handle for the same function may have taken the entry over before this late release ran.
void LuaDelegate::unref(lua_State* L, int r) {
    DelegateBridge::removeDelgate(L, r);
    TarvixVar::unref(L, r);
}

}  // namespace tarvix::bridge
