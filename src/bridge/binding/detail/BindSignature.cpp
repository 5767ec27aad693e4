// BindSignature: the failure of a required object argument.
#include "bridge/binding/detail/BindSignature.hpp"

namespace tarvix::bridge::detail {

void throwMissingObject(lua_State* L, int pos, const core::Type& expected) {
    const std::string got = lua_isnil(L, pos) ? "nil" : "null";
    throw core::Exception(core::ExceptionKind::NullReference,
                          "arg " + std::to_string(pos) + " expect " + expected.Name() + ", got " + got);
}

}  // namespace tarvix::bridge::detail
