// Var: the dynamic "any object" value of untyped paths, keeping the exact kind of what it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/core/Exception.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {

// The kinds a Var can hold, in the order of its storage alternatives.
enum class VarKind : uint8_t {
    Null,
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Enum,    // an enumeration value: its Type and its number
    Object,  // a reference to a framework object
};

// Null, a primitive, text, an enumeration value or a Ref<Object>. Primitives live inline; text is
// shared immutably, so copies never copy characters.
class Var {
public:
    Var() noexcept = default;
    Var(std::nullptr_t) noexcept {}
    Var(bool value) noexcept : m_value(value) {}
    Var(char16_t value) noexcept : m_value(value) {}
    Var(int8_t value) noexcept : m_value(value) {}
    Var(uint8_t value) noexcept : m_value(value) {}
    Var(int16_t value) noexcept : m_value(value) {}
    Var(uint16_t value) noexcept : m_value(value) {}
    Var(int32_t value) noexcept : m_value(value) {}
    Var(uint32_t value) noexcept : m_value(value) {}
    Var(int64_t value) noexcept : m_value(value) {}
    Var(uint64_t value) noexcept : m_value(value) {}
    Var(float value) noexcept : m_value(value) {}
    Var(double value) noexcept : m_value(value) {}
    Var(std::string text) : m_value(std::make_shared<const std::string>(std::move(text))) {}
    Var(std::string_view text) : Var(std::string(text)) {}
    Var(const char* text) : Var(std::string(text)) {}
    Var(const NullableString& text) {
        if (text) m_value = std::make_shared<const std::string>(*text);
    }
    Var(Object* object) noexcept {
        if (object) m_value = Ref<Object>(object);
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Var(const Ref<T>& object) noexcept : Var(static_cast<Object*>(object.get())) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    Var(E value) : Var(Enum(TypeOf<E>(), static_cast<int64_t>(value))) {}

    static Var Enum(const Type& enumType, int64_t value) {
        Var var;
        var.m_value = EnumBox{&enumType, value};
        return var;
    }

    VarKind Kind() const noexcept { return static_cast<VarKind>(m_value.index()); }
    bool IsNull() const noexcept { return Kind() == VarKind::Null; }
    // The exact run-time type of the value; null for null.
    const Type* GetType() const;

    // Whether Get<T> succeeds: the exact kind for primitives, text and enumerations; for Ref<X>, null
    // or an instance of X.
    template <class T>
    bool Is() const;
    // The value as T under the rules of Is<T>; otherwise NullReference (null for a value kind) or
    // InvalidCast. No conversion happens here (see Convert).
    template <class T>
    T Get() const;

    const std::string& Text() const;    // String kind only
    Object* AsObject() const noexcept;  // Object kind, else null
    int64_t EnumNumber() const;         // Enum kind only

    // Primitives, text and enumeration values compare by value, objects by identity.
    friend bool operator==(const Var& a, const Var& b) noexcept;

private:
    struct EnumBox {
        const Type* type;  // the enumeration
        int64_t value;     // its number
    };
    using Storage = std::variant<std::monostate, bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t,
                                 uint32_t, int64_t, uint64_t, float, double,
                                 std::shared_ptr<const std::string>, EnumBox, Ref<Object>>;

    [[noreturn]] void FailGet(const Type& target) const;

    Storage m_value;
};

template <class T>
bool Var::Is() const {
    using U = std::remove_cvref_t<T>;
    if constexpr (!std::is_void_v<typename detail::RefElement<U>::type>) {
        using Element = typename detail::RefElement<U>::type;
        return IsNull() || dynamic_cast<Element*>(AsObject()) != nullptr;
    } else if constexpr (std::is_same_v<U, std::string>) {
        return Kind() == VarKind::String;
    } else if constexpr (std::is_same_v<U, NullableString>) {
        return IsNull() || Kind() == VarKind::String;
    } else if constexpr (std::is_enum_v<U>) {
        const EnumBox* box = std::get_if<EnumBox>(&m_value);
        return box && box->type == &TypeOf<U>();
    } else {
        return std::holds_alternative<U>(m_value);
    }
}

template <class T>
T Var::Get() const {
    using U = std::remove_cvref_t<T>;
    if (!Is<U>()) FailGet(TypeOf<U>());
    if constexpr (!std::is_void_v<typename detail::RefElement<U>::type>) {
        return U(static_cast<typename detail::RefElement<U>::type*>(AsObject()));
    } else if constexpr (std::is_same_v<U, std::string>) {
        return Text();
    } else if constexpr (std::is_same_v<U, NullableString>) {
        return IsNull() ? U() : U(Text());
    } else if constexpr (std::is_enum_v<U>) {
        return static_cast<U>(std::get<EnumBox>(m_value).value);
    } else {
        return std::get<U>(m_value);
    }
}

}  // namespace tarvix::core
