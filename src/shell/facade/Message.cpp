// Message: its text form.
#include "shell/facade/Message.hpp"

#include "platform/core/Convert.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(Message, "Message", core::Object)

namespace {
// Tests for null first, so a message "StartUp" without body and type ends in the lines "Body:null"
// and "Type:null".
std::string textOrNull(const core::Var& value) {
    return value.IsNull() ? "null" : core::Convert::ToText(value);
}
}  // namespace

std::string Message::ToString() const {
    return "Notification Name: " + m_name + "\nBody:" + textOrNull(m_body) + "\nType:" + textOrNull(m_type);
}

}  // namespace tarvix::shell
