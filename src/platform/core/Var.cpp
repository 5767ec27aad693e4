// Var: run-time types of held values, exact-kind access failures and value equality.
#include "platform/core/Var.hpp"

namespace tarvix::core {

// Answers questions about a Var by looking at which alternative its variant holds. GetType maps
// that alternative to a Type, and FailGet uses it to name the held type in a cast error. Text and
// EnumNumber throw on the wrong kind, while AsObject returns null.
const Type* Var::GetType() const {
    return std::visit(
        [](const auto& value) -> const Type* {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, std::shared_ptr<const std::string>>) {
                return &TypeOf<std::string>();
            } else if constexpr (std::is_same_v<V, EnumBox>) {
                // The box carries its own Type because the variant stores enumerations of every
                // type as the same alternative.
                return value.type;
            } else if constexpr (std::is_same_v<V, Ref<Object>>) {
                // The constructor from Object* leaves a null pointer as the Null kind, so no null
                // check is made here.
                return &value->GetType();
            } else {
                return &TypeOf<V>();
            }
        },
        m_value);
}

const std::string& Var::Text() const {
    if (Kind() != VarKind::String) FailGet(TypeOf<std::string>());
    return *std::get<std::shared_ptr<const std::string>>(m_value);
}

Object* Var::AsObject() const noexcept {
    const Ref<Object>* object = std::get_if<Ref<Object>>(&m_value);
    return object ? object->get() : nullptr;
}

int64_t Var::EnumNumber() const {
    const EnumBox* box = std::get_if<EnumBox>(&m_value);
    if (!box) throw Exception(ExceptionKind::InvalidCast, "the value is no enumeration value");
    return box->value;
}

void Var::FailGet(const Type& target) const {
    // Null has to be handled first, because GetType returns null for it and the next line
    // dereferences the result.
    if (IsNull()) throw Exception(ExceptionKind::NullReference, "null cannot be read as " + target.Name());
    throw Exception::InvalidCast(*GetType(), target);
}

bool operator==(const Var& a, const Var& b) noexcept {
    // Different kinds are never equal, so an int32_t 1 differs from an int64_t 1. The check also
    // keeps std::get below from throwing inside a noexcept function.
    if (a.m_value.index() != b.m_value.index()) return false;
    return std::visit(
        [&b](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            const V& other = std::get<V>(b.m_value);
            if constexpr (std::is_same_v<V, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<V, std::shared_ptr<const std::string>>) {
                return *value == *other;
            } else if constexpr (std::is_same_v<V, Var::EnumBox>) {
                return value.type == other.type && value.value == other.value;
            } else {
                // Floating-point kinds follow ==, so NaN differs even from itself.
                return value == other;
            }
        },
        a.m_value);
}

}  // namespace tarvix::core
