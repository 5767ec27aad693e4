// EmbeddedChunk: loading and running an embedded chunk, its failure as an exception.
#include "bridge/state/detail/EmbeddedChunk.hpp"

#include <string>

#include "bridge/state/EmbeddedLua.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge::detail {

void runEmbeddedChunk(lua_State* L, std::string_view name, int results) {
    const std::string chunkName(name);
    const std::string_view text = EmbeddedLua(name);
    // A failed load skips the call, and a failed load or call leaves just one value, the error
    // message, so the single pop below restores the stack in both cases.
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) == 0 &&
        lua_pcall(L, 0, results, 0) == 0)
        return;
    // Taken before the pop, since Lua may collect the message once it leaves the stack.
    std::string message = LuaDLL::lua_totext(L, -1);
    lua_pop(L, 1);
    throw core::Exception(core::ExceptionKind::InvalidOperation, chunkName + ": " + message);
}

}  // namespace tarvix::bridge::detail
