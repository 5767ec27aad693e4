// SocketCommands: the three socket commands the start command registers.
//
// Bodies: "DispatchMessage" an object array of two, the event integer and a value;
// "DispatchLuaMessage" and "DispatchRawMessage" a byte array holding one payload.
#pragma once

#include "shell/facade/Commands.hpp"

namespace tarvix::net {

// "DispatchMessage": Network.OnSocket(integer, value); nothing without a body.
class SocketCommand final : public shell::ControllerCommand {
    TARVIX_OBJECT(SocketCommand)

public:
    void Execute(shell::IMessage& message) override;
};

// "DispatchLuaMessage": decodes the payload as a script packet.
class SocketLuaCommand final : public shell::ControllerCommand {
    TARVIX_OBJECT(SocketLuaCommand)

public:
    void Execute(shell::IMessage& message) override;
};

// "DispatchRawMessage": passes the payload to the raw-message dispatcher.
class SocketRawCommand final : public shell::ControllerCommand {
    TARVIX_OBJECT(SocketRawCommand)

public:
    void Execute(shell::IMessage& message) override;
};

}  // namespace tarvix::net
