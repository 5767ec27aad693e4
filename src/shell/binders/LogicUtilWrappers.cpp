// LogicUtilWrappers: the script classes "LogicManager" and "Util".
#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/binders/ShellBindings.hpp"

namespace tarvix::shell {

// Binds LogicManager for Lua, with the scene anchors going through accessor functions and the two
// id members through their own addresses.
void regLogicManager(lua_State* L) {
    // Each static property gets one function and no setter, so this chain offers scripts no way to
    // replace an anchor.
    bridge::ClassBinder<LogicManager>(L, "LogicManager")
        .staticProperty<"Canvas", &LogicManager::Canvas>()
        .staticProperty<"UiCamera", &LogicManager::UiCamera>()
        .staticProperty<"BackLayer", &LogicManager::BackLayer>()
        .staticProperty<"TopLayer", &LogicManager::TopLayer>()
        .staticProperty<"SpeechManager", &LogicManager::SpeechManager>()
        .field<"sAccountId", &LogicManager::sAccountId>()
        .field<"sCharID", &LogicManager::sCharID>()
        .end();
}

}  // namespace tarvix::shell
