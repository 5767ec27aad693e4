// ListDataWrapper: the script class ListData over the generic list of its element kind.
#include "bridge/binders/ListWrappers.hpp"
#include "bridge/binders/detail/ListMembers.hpp"

namespace tarvix::bridge {

void regListData(lua_State* L) { detail::ListMembers<core::Ref<LuaTable>>::reg(L, "ListData"); }

}  // namespace tarvix::bridge
