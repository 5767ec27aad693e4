// LogicUtilWrappers: the script classes "LogicManager" and "Util".
#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "shell/binders/ShellBindings.hpp"

namespace tarvix::shell {

void regLogicManager(lua_State* L) {
    bridge::ClassBinder<bridge::StaticClass<"LogicManager">>(L, "LogicManager").end();
}

void regUtil(lua_State* L) { bridge::ClassBinder<bridge::StaticClass<"Util">>(L, "Util").end(); }

}  // namespace tarvix::shell
