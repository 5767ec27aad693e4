// LuaOut: the out-parameter marker's type.
#include "bridge/marshal/LuaOut.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaOut, "Tarvix.LuaOut", core::Object)

}  // namespace tarvix::bridge
