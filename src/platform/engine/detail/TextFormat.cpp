/*
 * Converts text to and from its backslash-escaped form and builds positioned error messages. The
 * two escape functions cover the same five characters, so what EscapeText writes UnescapeText
 * reads back unchanged. ParseError wraps the text of AtPosition in a Format exception and returns
 * it, leaving the throw to the caller.
 */
#include "platform/engine/detail/TextFormat.hpp"

namespace tarvix::engine::detail {

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool UnescapeText(std::string_view text, std::string& out, size_t& badOffset) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (next) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            default:
                badOffset = i;
                return false;
        }
        // Skips the escape letter; the loop's own increment skips the backslash.
        ++i;
    }
    return true;
}

std::string AtPosition(std::string_view file, size_t line, size_t column, std::string_view message) {
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           std::string(message);
}

core::Exception ParseError(std::string_view file, size_t line, size_t column, std::string_view message) {
    return core::Exception(core::ExceptionKind::Format, AtPosition(file, line, column, message));
}

}  // namespace tarvix::engine::detail
