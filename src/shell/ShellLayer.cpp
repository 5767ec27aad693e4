// ShellLayer: the registrations and resets of the layer's parts, in one place.
#include "shell/ShellLayer.hpp"

#include "shell/anchors/LogicManager.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/device/AndroidStatusBar.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/NotifyPushMono.hpp"
#include "shell/device/RuvoSDKCallback.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/entry/Main.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

void Register() { ShellBindings::Register(); }

// The registry first: the facade's reset starts the framework again from the registered managers.
void ResetForTests() {
    SystemDefine::Reset();
    StartUpRegistry::Reset();
    AppFacade::ResetForTests();
    Main::Reset();
    GameManager::ResetForTests();
    LogicManager::Reset();
    RuvoSDKCallback::Reset();
    RuvoSDKInterface::ResetInstance();
    AndroidTool::ResetInstance();
    AndroidStatusBar::Reset();
    NotifyPushMono::openActiveParam.reset();
    Util::ResetDeviceQueries();
    Util::ResetScriptState();
}

}  // namespace tarvix::shell
