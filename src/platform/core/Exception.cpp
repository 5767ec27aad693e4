// Exception: kind names and the text forms of framework failures.
#include "platform/core/Exception.hpp"

#include "platform/core/Type.hpp"

namespace tarvix::core {

Exception::Exception(ExceptionKind kind, std::string message)
    : m_kind(kind), m_kindName(NameOf(kind)), m_message(std::move(message)) {
    // Built from the members because the `message` parameter has been moved from by now. A null
    // dictionary key, for example, reads "ArgumentException: a dictionary key cannot be null".
    m_fullText = m_kindName + ": " + m_message;
}

// For failures named by text: the kind is Other whatever the name says, so code that tests the
// kind will not match "ArgumentException" passed this way.
Exception::Exception(std::string kindName, std::string message)
    : m_kind(ExceptionKind::Other), m_kindName(std::move(kindName)), m_message(std::move(message)) {
    m_fullText = m_kindName + ": " + m_message;
}

// The views refer to string literals, so they stay valid for the whole program.
std::string_view Exception::NameOf(ExceptionKind kind) noexcept {
    switch (kind) {
        case ExceptionKind::NullReference:
            return "NullReferenceException";
        case ExceptionKind::InvalidCast:
            return "InvalidCastException";
        case ExceptionKind::IndexOutOfRange:
            return "IndexOutOfRangeException";
        case ExceptionKind::ArgumentOutOfRange:
            return "ArgumentOutOfRangeException";
        case ExceptionKind::Overflow:
            return "OverflowException";
        case ExceptionKind::Format:
            return "FormatException";
        case ExceptionKind::Argument:
            return "ArgumentException";
        case ExceptionKind::InvalidOperation:
            return "InvalidOperationException";
        case ExceptionKind::Other:
            // Leaves the switch to share the general name with any value outside the enumeration.
            break;
    }
    return "Exception";
}

// Builds the exception and returns it; the caller has to throw it.
Exception Exception::InvalidCast(const Type& from, const Type& to) {
    return Exception(ExceptionKind::InvalidCast, "Unable to cast object of type '" + from.FullName() +
                                                     "' to type '" + to.FullName() + "'.");
}

}  // namespace tarvix::core
