// ListIntWrapper: the script class ListInt over the generic list of its element kind.
#include "bridge/binders/ListWrappers.hpp"
#include "bridge/binders/detail/ListMembers.hpp"

namespace tarvix::bridge {

void regListInt(lua_State* L) { detail::ListMembers<int32_t>::reg(L, "ListInt"); }

}  // namespace tarvix::bridge
