// Exception: the one failure type of the framework, a kind with a fixed name plus a message.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tarvix::core {

class Type;

// Kinds whose names reach scripts in error texts; Other carries a name chosen by the thrower.
enum class ExceptionKind {
    NullReference,
    InvalidCast,
    IndexOutOfRange,
    ArgumentOutOfRange,
    Overflow,
    Format,
    Argument,
    InvalidOperation,
    Other,
};

class Exception : public std::exception {
public:
    Exception(ExceptionKind kind, std::string message);
    // A failure of a kind defined by a higher layer; Kind() is Other and KindName() is `kindName`.
    Exception(std::string kindName, std::string message);

    ExceptionKind Kind() const noexcept { return m_kind; }
    const std::string& KindName() const noexcept { return m_kindName; }
    const std::string& Message() const noexcept { return m_message; }
    // "{KindName}: {message}", the form scripts see.
    const std::string& FullText() const noexcept { return m_fullText; }
    const char* what() const noexcept override { return m_fullText.c_str(); }

    // The fixed name of a kind, such as "InvalidCastException".
    static std::string_view NameOf(ExceptionKind kind) noexcept;
    // The platform's cast failure: "Unable to cast object of type '{from}' to type '{to}'."
    static Exception InvalidCast(const Type& from, const Type& to);

private:
    ExceptionKind m_kind;    // what went wrong
    std::string m_kindName;  // NameOf(m_kind), or the thrower's name for Other
    std::string m_message;   // the detail, without the kind
    std::string m_fullText;  // kind name and message, kept for what()
};

}  // namespace tarvix::core
