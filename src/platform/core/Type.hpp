// Type: immortal run-time descriptor of a framework type, and the registry that finds them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
    Generic,      // a constructed generic such as List<int32_t>
};

struct EnumValue {
    std::string name;
    int64_t value;
};

// Everything a type is declared with. Names are the script-visible ones: `fullName` is
// namespace-qualified ("Engine.GameObject"), the short name is its last dotted segment.
struct TypeSpec {
    std::string fullName;
    std::string module = "Tarvix";         // code module; the unique name is "{fullName}, {module}"
    TypeKind kind = TypeKind::Class;
    const Type* base = nullptr;            // null only for the root object type and interfaces
    std::vector<const Type*> interfaces;   // directly implemented
    std::vector<EnumValue> enumValues;     // enumerations
    const Type* elementType = nullptr;     // arrays
    std::vector<const Type*> genericArguments;  // generics
    const Type* invokeReturn = nullptr;    // delegates: the invoke signature
    std::vector<const Type*> invokeParameters;
    bool isStatic = false;                 // a static class: no instances
};

class Type final : public Object {
public:
    explicit Type(TypeSpec spec);

    const std::string& Name() const { return m_name; }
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
    bool IsStatic() const { return m_spec.isStatic; }
    bool IsValueKind() const;  // value record, primitive other than string, or enumeration

    // True when this type is `other`, derives from it or implements it. O(1) for classes.
    bool Is(const Type& other) const;
    bool IsInstance(const Object* object) const;

    // Reflection member table; null when the type declares none.
    const MemberTable* Members() const { return m_members.get(); }
    MemberTable& EditMembers();

    const Type& GetType() const override;
    std::string ToString() const override { return m_spec.fullName; }
    static const Type& StaticType();

private:
    TypeSpec m_spec;
    std::string m_name;
    std::string m_uniqueName;
    std::vector<const Type*> m_ancestors;   // root first, this type last: O(1) class test by depth
    std::vector<const Type*> m_allInterfaces;  // own and inherited, flattened
    std::unique_ptr<MemberTable> m_members;
};

// Process-wide registry. Registration happens at static initialisation or start-up on the main
// thread; lookups afterwards are lock-free reads.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers and returns the immortal descriptor; a second type of the same full name fails.
    const Type& Register(TypeSpec spec);
    const Type* FindByFullName(std::string_view fullName) const;
    // First registered type whose short name matches.
    const Type* FindByName(std::string_view name) const;
    std::span<const Type* const> All() const;  // in registration order
    std::vector<std::string> Modules() const;  // in first-registration order
};

}  // namespace tarvix::core

// Declares the run-time type of a class derived from Object.
#define TARVIX_OBJECT(Class)                                  \
public:                                                       \
    static const ::tarvix::core::Type& StaticType();          \
    const ::tarvix::core::Type& GetType() const override {    \
        return StaticType();                                  \
    }
