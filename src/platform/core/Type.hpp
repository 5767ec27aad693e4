// Type: immortal run-time descriptor of a framework type, and the registry that finds them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::core {

class MemberTable;

enum class TypeKind : uint8_t {
    Class,
    Interface,
    ValueRecord,  // a struct that crosses boxed (Boxed<T>)
    Primitive,    // bool, char16, the integer widths, float, double, string
    Enumeration,
    Array,
    Delegate,
    Generic,  // a constructed generic such as List<int32_t>
};

struct EnumValue {
    std::string name;
    int64_t value;
};

// Everything a type is declared with. Names are the script-visible ones: `fullName` is
// namespace-qualified ("Engine.GameObject"), the short name is its last dotted segment.
struct TypeSpec {
    std::string fullName{};
    std::string module = "Tarvix";  // code module; the unique name is "{fullName}, {module}"
    TypeKind kind = TypeKind::Class;
    const Type* base = nullptr;                   // null only for the root object type and interfaces;
                                                  // other kinds left null get the root object type
    std::vector<const Type*> interfaces{};        // directly implemented (for interfaces: extended)
    std::vector<EnumValue> enumValues{};          // enumerations
    const Type* elementType = nullptr;            // arrays
    std::vector<const Type*> genericArguments{};  // generics
    const Type* invokeReturn = nullptr;           // delegates: the invoke signature (null: no result)
    std::vector<const Type*> invokeParameters{};
    Ref<Object> (*makeDefault)() = nullptr;  // value records: a boxed default-constructed value
    std::string name{};                      // short name when it is not the last dotted segment
                                             // (constructed names such as "List<Int32>")
};

class Type final : public Object {
public:
    explicit Type(TypeSpec spec);
    ~Type() override;

    const std::string& Name() const { return m_spec.name; }
    const std::string& FullName() const { return m_spec.fullName; }
    const std::string& UniqueName() const { return m_uniqueName; }
    const std::string& Module() const { return m_spec.module; }
    TypeKind Kind() const { return m_spec.kind; }
    const Type* Base() const { return m_spec.base; }
    std::span<const Type* const> Interfaces() const { return m_spec.interfaces; }
    std::span<const EnumValue> EnumValues() const { return m_spec.enumValues; }
    const Type* ElementType() const { return m_spec.elementType; }
    std::span<const Type* const> GenericArguments() const { return m_spec.genericArguments; }
    const Type* InvokeReturn() const { return m_spec.invokeReturn; }
    std::span<const Type* const> InvokeParameters() const { return m_spec.invokeParameters; }
    bool IsValueKind() const;  // value record, primitive other than string, or enumeration
    // A value record's default value, boxed; null for other kinds.
    Ref<Object> MakeDefault() const { return m_spec.makeDefault ? m_spec.makeDefault() : nullptr; }

    // True when this type is `other`, derives from it or implements it. O(1) for classes.
    bool Is(const Type& other) const;
    bool IsInstance(const Object* object) const;

    // Name of an enumeration's value, or null when no member has it.
    const std::string* EnumName(int64_t value) const;
    // Value of an enumeration's member by name.
    bool TryEnumValue(std::string_view name, int64_t& value) const;

    // Reflection member table; null when the type declares none. EditMembers creates it; fill it
    // at start-up, before the type is looked up from other threads.
    const MemberTable* Members() const { return m_members.get(); }
    MemberTable& EditMembers();

    const Type& GetType() const override;
    std::string ToString() const override { return m_spec.fullName; }
    static const Type& StaticType();

private:
    TypeSpec m_spec;
    std::string m_uniqueName;
    std::vector<const Type*> m_ancestors;      // root first, this type last: O(1) class test by depth
    std::vector<const Type*> m_allInterfaces;  // own and inherited, flattened
    std::unique_ptr<MemberTable> m_members;
};

namespace detail {
class TypeIndex;
}

// Process-wide registry. Registration is thread-safe (one writer lock); lookups are lock-free reads
// and stay valid while other threads register.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers and returns the immortal descriptor; a second type of the same full name fails
    // (Argument).
    const Type& Register(TypeSpec spec);
    // The registered type of the TypeSpec's full name, registering it first when there is none; for
    // constructed types (arrays, generics, delegates) that any code may ask for.
    const Type& FindOrRegister(TypeSpec spec);
    const Type* FindByFullName(std::string_view fullName) const;
    // By "{fullName}, {module}".
    const Type* FindByUniqueName(std::string_view uniqueName) const;
    // First registered type whose short name matches.
    const Type* FindByName(std::string_view name) const;
    std::span<const Type* const> All() const;  // in registration order
    std::vector<std::string> Modules() const;  // in first-registration order

private:
    TypeRegistry();
    ~TypeRegistry();
    const Type& Insert(TypeSpec spec);  // caller holds m_writeLock

    mutable std::mutex m_writeLock;  // serialises registration
    std::unique_ptr<detail::TypeIndex> m_index;
    std::vector<std::string> m_modules;  // guarded by m_writeLock
};

// Tag through which TypeOf<T> finds, by argument-dependent lookup, the `TarvixTypeOf` hook of a type
// that is no Object (primitives, enumerations, value records).
template <class T>
struct TypeTag {};

const Type& TarvixTypeOf(TypeTag<bool>);
const Type& TarvixTypeOf(TypeTag<char16_t>);
const Type& TarvixTypeOf(TypeTag<int8_t>);
const Type& TarvixTypeOf(TypeTag<uint8_t>);
const Type& TarvixTypeOf(TypeTag<int16_t>);
const Type& TarvixTypeOf(TypeTag<uint16_t>);
const Type& TarvixTypeOf(TypeTag<int32_t>);
const Type& TarvixTypeOf(TypeTag<uint32_t>);
const Type& TarvixTypeOf(TypeTag<int64_t>);
const Type& TarvixTypeOf(TypeTag<uint64_t>);
const Type& TarvixTypeOf(TypeTag<float>);
const Type& TarvixTypeOf(TypeTag<double>);
const Type& TarvixTypeOf(TypeTag<std::string>);

// Text that may be null, as the elements of a list of text hold it; its type is the text type.
using NullableString = std::optional<std::string>;
inline const Type& TarvixTypeOf(TypeTag<NullableString>) { return TarvixTypeOf(TypeTag<std::string>{}); }

namespace detail {
template <class T>
struct RefElement {
    using type = void;
};
template <class T>
struct RefElement<Ref<T>> {
    using type = T;
};

template <class... Interfaces>
std::vector<const Type*> InterfaceList() {
    return {&Interfaces::StaticType()...};
}

// Constructed types, made once per distinct argument list and then found again.
// "{definition}<{arguments}>", e.g. "System.Collections.List<System.Int32>" named "List<Int32>".
const Type& GenericType(std::string_view definition, std::vector<const Type*> arguments, const Type& base,
                        std::vector<const Type*> interfaces = {});
// "{element}[]" with the array base type.
const Type& ArrayType(const Type& element);
// "System.Delegate<{result}({parameters})>"; a null result is none.
const Type& DelegateType(const Type* result, std::vector<const Type*> parameters);
}  // namespace detail

// The Type of T: an Object class, Ref<Class> or Class* (the class), a primitive, std::string, or any
// enumeration or value record declared with TARVIX_DECLARE_TYPE.
template <class T>
const Type& TypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (!std::is_void_v<typename detail::RefElement<U>::type>) {
        return TypeOf<typename detail::RefElement<U>::type>();
    } else if constexpr (std::is_base_of_v<Object, U>) {
        return U::StaticType();
    } else if constexpr (std::is_pointer_v<U>) {
        return TypeOf<std::remove_cv_t<std::remove_pointer_t<U>>>();
    } else {
        return TarvixTypeOf(TypeTag<U>{});
    }
}

}  // namespace tarvix::core

// Declares the run-time type of a class derived from Object.
#define TARVIX_OBJECT(Class)                         \
public:                                              \
    static const ::tarvix::core::Type& StaticType(); \
    const ::tarvix::core::Type& GetType() const override { return StaticType(); }

#define TARVIX_CONCAT_INNER(a, b) a##b
#define TARVIX_CONCAT(a, b) TARVIX_CONCAT_INNER(a, b)

// Defines, in the class's .cpp, the StaticType() that TARVIX_OBJECT declared, and registers it at start-up:
//   TARVIX_DEFINE_TYPE(GameObject, "Engine.GameObject", EngineObject)
//   TARVIX_DEFINE_TYPE(Routine, "Engine.Routine", core::IEnumerator, SomeInterface, OtherInterface)
// Trailing arguments name interface classes (each with a StaticType() of kind Interface).
#define TARVIX_DEFINE_TYPE(Class, FullName, Base, ...)                                               \
    const ::tarvix::core::Type& Class::StaticType() {                                                \
        static const ::tarvix::core::Type& type = ::tarvix::core::TypeRegistry::Instance().Register( \
            {.fullName = FullName,                                                                   \
             .base = &Base::StaticType(),                                                            \
             .interfaces = ::tarvix::core::detail::InterfaceList<__VA_ARGS__>()});                   \
        return type;                                                                                 \
    }                                                                                                \
    [[maybe_unused]] static const ::tarvix::core::Type& TARVIX_CONCAT(tarvixTypeAtStart, __LINE__) = \
        Class::StaticType();

// Declares, next to an enumeration or value record (same namespace), the hook that TypeOf<T> finds.
#define TARVIX_DECLARE_TYPE(T) const ::tarvix::core::Type& TarvixTypeOf(::tarvix::core::TypeTag<T>)

// Defines the hook of an enumeration with its named values, in the same namespace as the declaration:
//   TARVIX_DEFINE_ENUM(KeyCode, "Engine.KeyCode", {"None", 0}, {"Space", 32})
#define TARVIX_DEFINE_ENUM(T, FullName, ...)                                                         \
    const ::tarvix::core::Type& TarvixTypeOf(::tarvix::core::TypeTag<T>) {                           \
        static const ::tarvix::core::Type& type = ::tarvix::core::TypeRegistry::Instance().Register( \
            {.fullName = FullName,                                                                   \
             .kind = ::tarvix::core::TypeKind::Enumeration,                                          \
             .enumValues = {__VA_ARGS__}});                                                          \
        return type;                                                                                 \
    }                                                                                                \
    [[maybe_unused]] static const ::tarvix::core::Type& TARVIX_CONCAT(tarvixTypeAtStart, __LINE__) = \
        ::tarvix::core::TypeOf<T>();

// Defines the hook of a value record (a struct that crosses boxed), in the declaration's namespace
// (where platform/core/Boxed.hpp is included):
//   TARVIX_DEFINE_VALUE_TYPE(Vector3, "Engine.Vector3")
#define TARVIX_DEFINE_VALUE_TYPE(T, FullName)                                                        \
    const ::tarvix::core::Type& TarvixTypeOf(::tarvix::core::TypeTag<T>) {                           \
        static const ::tarvix::core::Type& type = ::tarvix::core::TypeRegistry::Instance().Register( \
            {.fullName = FullName,                                                                   \
             .kind = ::tarvix::core::TypeKind::ValueRecord,                                          \
             .makeDefault = []() -> ::tarvix::core::Ref<::tarvix::core::Object> {                    \
                 return ::tarvix::core::Box(T{});                                                    \
             }});                                                                                    \
        return type;                                                                                 \
    }                                                                                                \
    [[maybe_unused]] static const ::tarvix::core::Type& TARVIX_CONCAT(tarvixTypeAtStart, __LINE__) = \
        ::tarvix::core::TypeOf<T>();
