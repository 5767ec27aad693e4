// TarvixValueType: loads and runs the embedded value-type script.
#include "bridge/valuetypes/TarvixValueType.hpp"

#include <lua.hpp>

#include <string>

#include "bridge/state/EmbeddedLua.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

// Compiles the embedded chunk and runs it without arguments or results, turning a load or run
// failure into an exception that names the chunk.
void TarvixValueType::reg(lua_State* L) {
    const std::string_view text = EmbeddedLua(chunkName);
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        // Copied before the pop, after which Lua may collect the string.
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        throw core::Exception(core::ExceptionKind::InvalidOperation, std::string(chunkName) + ": " + message);
    }
}

}  // namespace tarvix::bridge
