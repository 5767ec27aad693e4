// WebForm: form fields and their URL encoding.

#include "platform/web/WebForm.hpp"

namespace tarvix::web {
namespace {

// Plain ASCII ranges keep the result independent of the locale.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that bytes above 127 give table indexes from 0 to 15: the UTF-8 bytes C3
    // A9 become "%C3%A9".
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ' && spaceAsPlus) {
            // A literal plus sign is not unreserved and becomes "%2B", so it stays distinct from a
            // space.
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

void WebForm::AddField(std::string_view name, std::string_view value) { m_fields.emplace_back(name, value); }

void WebForm::AddField(std::string_view name, int64_t value) {
    m_fields.emplace_back(name, std::to_string(value));
}

std::string WebForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : m_fields) {
        // Each field writes at least "=", so a non-empty body means that a field came before.
        // Fields "a b" = "1&2" and "n" = 5 give "a+b=1%262&n=5".
        if (!body.empty()) body += '&';
        body += EscapeFormValue(name);
        body += '=';
        body += EscapeFormValue(value);
    }
    return body;
}

std::string EscapeUrl(std::string_view text) { return Escape(text, false); }

std::string EscapeFormValue(std::string_view text) { return Escape(text, true); }

}  // namespace tarvix::web
