// LuaThread: handle to a script thread.
#include "bridge/handles/LuaThread.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaThread, "Tarvix.LuaThread", TarvixVar)

}  // namespace tarvix::bridge
