// Commands: the command base, the start command, the manager sweeps and the developer view.
#pragma once

#include <string>

#include "platform/core/Type.hpp"
#include "shell/facade/Interfaces.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::shell {

class ControllerCommand : public core::Object, public ICommand {
    TARVIX_OBJECT(ControllerCommand)

public:
    void Execute(IMessage&) override {}
};

// Registers the socket and manager commands, then adds the managers to "GameManager" in their
// fixed order; a manager or command without a registered factory is skipped.
class StartUpCommand final : public ControllerCommand {
    TARVIX_OBJECT(StartUpCommand)

public:
    void Execute(IMessage& message) override;
};

// "INIT_MAMANGERS": InitializeManagers (the class name is kept as the command type's name).
class InitCommond final : public ControllerCommand {
    TARVIX_OBJECT(InitCommond)

public:
    void Execute(IMessage& message) override;
};

// "UNINIT_MANAGERS": UninitializeManagers.
class UninitCommand final : public ControllerCommand {
    TARVIX_OBJECT(UninitCommand)

public:
    void Execute(IMessage& message) override;
};

// Added to "GlobalGenerator" when the scene has one: keeps the text of the last update message. It
// draws nothing (the client is headless).
class AppView final : public View {
    TARVIX_OBJECT(AppView)

public:
    const std::string& Text() const { return m_text; }
    void OnMessage(IMessage& message) override;

protected:
    void Awake() override;

private:
    std::string m_text;  // body text of the last update message
};

}  // namespace tarvix::shell
