// Interfaces: the contracts of commands, messages, views and the controller.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Object.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::shell {

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual const std::string& Name() const = 0;
    virtual const core::Var& Body() const = 0;
    virtual void SetBody(core::Var body) = 0;
    virtual const core::Var& Type() const = 0;  // text or null
    virtual void SetType(core::Var type) = 0;
    virtual std::string ToString() const = 0;
};

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute(IMessage& message) = 0;
};

// Views are framework objects too: the controller holds them while they are registered.
class IView {
public:
    virtual ~IView() = default;
    virtual void OnMessage(IMessage& message) = 0;
};

// A command type: makes a fresh command object for every message.
using CommandType = core::Ref<core::Object> (*)();
template <class T>
core::Ref<core::Object> MakeCommand() {
    return core::MakeRef<T>();
}

class IController {
public:
    virtual ~IController() = default;
    virtual void RegisterCommand(std::string_view messageName, CommandType commandType) = 0;
    virtual void RegisterViewCommand(IView& view, std::span<const std::string> commandNames) = 0;
    virtual void ExecuteCommand(IMessage& message) = 0;
    virtual void RemoveCommand(std::string_view messageName) = 0;
    virtual void RemoveViewCommand(IView& view, std::span<const std::string> commandNames) = 0;
    virtual bool HasCommand(std::string_view messageName) const = 0;
};

}  // namespace tarvix::shell
