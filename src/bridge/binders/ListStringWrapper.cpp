// ListStringWrapper: the script class ListString over the generic list of its element kind.
#include "bridge/binders/ListWrappers.hpp"
#include "bridge/binders/detail/ListMembers.hpp"

namespace tarvix::bridge {

void regListString(lua_State* L) { detail::ListMembers<core::NullableString>::reg(L, "ListString"); }

}  // namespace tarvix::bridge
