// LuaCSFunctionObject: the function object's type.
#include "bridge/marshal/LuaCSFunctionObject.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaCSFunctionObject, "Tarvix.LuaCSFunction", core::Object)

}  // namespace tarvix::bridge
