// Message: a named message with a body and an optional type, as commands and views receive it.
#pragma once

#include "platform/core/Type.hpp"
#include "shell/facade/Interfaces.hpp"

namespace tarvix::shell {

class Message final : public core::Object, public IMessage {
    TARVIX_OBJECT(Message)

public:
    explicit Message(std::string name, core::Var body = {}, core::Var type = {})
        : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

    const std::string& Name() const override { return m_name; }
    const core::Var& Body() const override { return m_body; }
    void SetBody(core::Var body) override { m_body = std::move(body); }
    const core::Var& Type() const override { return m_type; }
    void SetType(core::Var type) override { m_type = std::move(type); }
    // "Notification Name: {name}\nBody:{body or null}\nType:{type or null}".
    std::string ToString() const override;

private:
    std::string m_name;  // the command or view-message name
    core::Var m_type;    // text or null
    core::Var m_body;    // any value or null
};

}  // namespace tarvix::shell
