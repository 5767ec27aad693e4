// LuaClassObject: the class marker's type.
#include "bridge/marshal/LuaClassObject.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaClassObject, "Tarvix.LuaClassObject", core::Object)

}  // namespace tarvix::bridge
