// SdkJson: escaping and the object writer.

#include "shell/device/SdkJson.hpp"

#include "platform/core/JsonString.hpp"

namespace tarvix::shell {

// Quotes by the header's rules, so the result carries its own quotation marks and goes into the
// object as it is.
std::string SdkJsonString(std::string_view utf8) {
    return core::json::Quote(utf8, core::json::Characters::Ascii);
}

void SdkJsonWriter::Key(std::string_view key) {
    // The text starts as "{", so a length above 1 means a member precedes: Int("a", 1) then
    // Int("b", 2) gives {"a":1,"b":2.
    if (m_text.size() > 1) m_text += ',';
    m_text += SdkJsonString(key);
    m_text += ':';
}

SdkJsonWriter& SdkJsonWriter::Int(std::string_view key, int64_t value) {
    Key(key);
    m_text += std::to_string(value);
    return *this;
}

SdkJsonWriter& SdkJsonWriter::Text(std::string_view key, const std::optional<std::string>& value) {
    Key(key);
    m_text += value ? SdkJsonString(*value) : "null";
    return *this;
}

}  // namespace tarvix::shell
