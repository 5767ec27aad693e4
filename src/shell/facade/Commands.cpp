// Commands: the start command's steps, the manager sweeps and the developer view.
#include "shell/facade/Commands.hpp"

#include <array>

#include "platform/core/Convert.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/NotiConst.hpp"

namespace tarvix::shell {

// Wires the facade at start-up: StartUpCommand registers the commands by name and then adds the
// managers, and the two sweep commands forward to the facade's initialise and uninitialise calls.
// AppView is a side consumer that keeps the text of update messages. The commands hold no state of
// their own and reach everything through AppFacade::Instance.
TARVIX_DEFINE_TYPE(ControllerCommand, "ControllerCommand", core::Object)
TARVIX_DEFINE_TYPE(StartUpCommand, "StartUpCommand", ControllerCommand)
TARVIX_DEFINE_TYPE(InitCommond, "InitCommond", ControllerCommand)
TARVIX_DEFINE_TYPE(UninitCommand, "UninitCommand", ControllerCommand)
TARVIX_DEFINE_TYPE(AppView, "AppView", View)

namespace {

constexpr std::array<std::string_view, 3> kSocketCommands{
    NotiConst::DISPATCH_MESSAGE, NotiConst::DISPATCH_LUA_MESSAGE, NotiConst::DISPATCH_RAW_MESSAGE};

// StartUpCommand adds the managers in exactly this sequence, so moving an entry changes the start
// order.
constexpr std::array<std::string_view, 7> kManagerOrder{
    ManagerName::Event,    ManagerName::Lua,  ManagerName::Timer, ManagerName::Network,
    ManagerName::Resource, ManagerName::Game, ManagerName::Task};

}  // namespace

void StartUpCommand::Execute(IMessage&) {
    // The view is optional: a scene without this object starts in the same way, just without an
    // AppView.
    if (engine::GameObject* generator = engine::GameObject::Find("GlobalGenerator"))
        generator->AddComponent<AppView>();
    AppFacade& facade = AppFacade::Instance();
    for (std::string_view name : kSocketCommands) {
        // A null type is never registered; the gap is logged as a warning and the remaining
        // commands still go in.
        if (CommandType type = StartUpRegistry::FindCommand(name))
            facade.RegisterCommand(name, type);
        else
            engine::EngineLog::LogWarning("StartUp: no command type for \"" + std::string(name) +
                                          "\"; the command is skipped");
    }
    facade.RegisterCommand(NotiConst::INIT_MANAGERS, &MakeCommand<InitCommond>);
    facade.RegisterCommand(NotiConst::UNINIT_MANAGERS, &MakeCommand<UninitCommand>);
    for (std::string_view name : kManagerOrder) facade.AddManager(name);
}

void InitCommond::Execute(IMessage&) { AppFacade::Instance().InitializeManagers(); }

void UninitCommand::Execute(IMessage&) { AppFacade::Instance().UninitializeManagers(); }

namespace {
// The constants are string views while the message calls take strings, so the four names are
// converted once, on first use, and shared.
const std::array<std::string, 4>& updateMessages() {
    static const std::array<std::string, 4> names{
        std::string(NotiConst::UPDATE_MESSAGE), std::string(NotiConst::UPDATE_EXTRACT),
        std::string(NotiConst::UPDATE_DOWNLOAD), std::string(NotiConst::UPDATE_PROGRESS)};
    return names;
}
}  // namespace

void AppView::Awake() {
    // Removing first means that these names start from a clear state for this view, whatever was
    // registered for it before.
    RemoveMessage(*this, updateMessages());
    RegisterMessage(*this, updateMessages());
}

void AppView::OnMessage(IMessage& message) { m_text = core::Convert::ToText(message.Body()); }

}  // namespace tarvix::shell
