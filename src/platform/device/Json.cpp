// Json: recursive-descent parsing and compact writing.

#include "platform/device/Json.hpp"

#include "platform/core/JsonString.hpp"
#include "platform/core/Utf8.hpp"

namespace tarvix::device {
namespace {

constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<Json> Document() {
        Json value;
        if (!Value(value, 0)) return std::nullopt;
        SkipBlanks();
        if (m_at != m_text.size()) return std::nullopt;
        return value;
    }

private:
    void SkipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool Take(char c) {
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Value(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        if (m_at >= m_text.size()) return false;
        char c = m_text[m_at];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = Json::Kind::String;
            return String(out.text);
        }
        if (Word("true") || Word("false")) {
            out.kind = Json::Kind::Bool;
            out.boolean = c == 't';
            return true;
        }
        if (Word("null")) {
            out.kind = Json::Kind::Null;
            return true;
        }
        return Number(out);
    }

    bool Object(Json& out, int depth) {
        ++m_at;
        out.kind = Json::Kind::Object;
        if (Take('}')) return true;
        do {
            SkipBlanks();
            std::string key;
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !String(key) || !Take(':')) return false;
            Json value;
            if (!Value(value, depth + 1)) return false;
            out.members.push_back({std::move(key), std::move(value)});
        } while (Take(','));
        return Take('}');
    }

    bool Array(Json& out, int depth) {
        ++m_at;
        out.kind = Json::Kind::Array;
        if (Take(']')) return true;
        do {
            Json value;
            if (!Value(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
        } while (Take(','));
        return Take(']');
    }

    bool Number(Json& out) {
        size_t start = m_at;
        auto digits = [&] {
            size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at > from;
        };
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '0') {
            ++m_at;
        } else if (!digits()) {
            return false;
        }
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (!digits()) return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (!digits()) return false;
        }
        out.kind = Json::Kind::Number;
        out.text = std::string(m_text.substr(start, m_at - start));
        return true;
    }

    bool Hex4(uint32_t& unit) {
        if (m_at + 4 > m_text.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_text[m_at++];
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= c - '0';
            else if (c >= 'a' && c <= 'f')
                unit |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                unit |= c - 'A' + 10;
            else
                return false;
        }
        return true;
    }

    bool Escape(std::string& out) {
        if (m_at >= m_text.size()) return false;
        char c = m_text[m_at++];
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        uint32_t unit = 0;
        if (!Hex4(unit)) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        core::utf8::Append(out, unit);
        return true;
    }

    bool String(std::string& out) {
        ++m_at;
        while (m_at < m_text.size()) {
            char c = m_text[m_at++];
            if (c == '"') return true;
            if (c == '\\') {
                if (!Escape(out)) return false;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            } else {
                out += c;
            }
        }
        return false;
    }

    std::string_view m_text;  // the document
    size_t m_at = 0;          // next character to read
};

void Write(const Json& value, std::string& out) {
    switch (value.kind) {
        case Json::Kind::Null:
            out += "null";
            return;
        case Json::Kind::Bool:
            out += value.boolean ? "true" : "false";
            return;
        case Json::Kind::Number:
            out += value.text;
            return;
        case Json::Kind::String:
            out += core::json::Quote(value.text);
            return;
        case Json::Kind::Array:
            out += '[';
            for (size_t i = 0; i < value.items.size(); ++i) {
                if (i > 0) out += ',';
                Write(value.items[i], out);
            }
            out += ']';
            return;
        case Json::Kind::Object:
            out += '{';
            for (size_t i = 0; i < value.members.size(); ++i) {
                if (i > 0) out += ',';
                out += core::json::Quote(value.members[i].name);
                out += ':';
                Write(value.members[i].value, out);
            }
            out += '}';
            return;
    }
}

}  // namespace

std::optional<Json> Json::Parse(std::string_view text) { return Parser(text).Document(); }

bool Json::IsInteger() const {
    return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos;
}

const Json* Json::Find(std::string_view key) const {
    const Json* found = nullptr;
    for (const auto& [name, value] : members) {
        if (name == key) found = &value;
    }
    return found;
}

std::string Json::TextForm() const {
    if (kind == Kind::String) return text;
    std::string out;
    Write(*this, out);
    return out;
}

}  // namespace tarvix::device
