// MemberTable: a type's members for the reflection fallback, looked up by name.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Var.hpp"

namespace tarvix::core {

enum class MemberKind : uint8_t { Constructor, Field, Property, Method, Event };

struct ParameterInfo {
    std::string name;
    const Type* type = nullptr;  // the parameter's type without the reference
    bool byReference = false;    // the call reads and writes back its slot
    bool out = false;            // the call only writes its slot
};

// Getters read a field or property; setters assign one; invokers run a method or constructor with
// one Var per parameter and write out and by-reference results back into `args`. `self` is null for
// static members. An invoker answers null for a method without result (and the new object for a
// constructor).
using MemberGetter = std::function<Var(Object* self)>;
using MemberSetter = std::function<void(Object* self, const Var& value)>;
using MemberInvoker = std::function<Var(Object* self, std::span<Var> args)>;

struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Method;
    bool isStatic = false;
    bool isPublic = true;
    const Type* type = nullptr;  // field or property type, method result (null: none), event delegate
    std::vector<ParameterInfo> parameters{};  // methods and constructors
    MemberGetter get{};                       // fields and properties (null when not readable)
    MemberSetter set{};                       // fields and properties (null when not writable)
    MemberInvoker invoke{};                   // methods and constructors
};

// The members a type declares itself, in declaration order; overloads share a name.
class MemberTable {
public:
    const MemberInfo& Add(MemberInfo member);
    // Every member of the name, in declaration order; empty when there is none.
    std::span<const MemberInfo* const> Find(std::string_view name) const;
    std::span<const std::unique_ptr<MemberInfo>> All() const { return m_members; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    std::vector<std::unique_ptr<MemberInfo>> m_members;  // declaration order; stable addresses
    std::unordered_map<std::string, std::vector<const MemberInfo*>, NameHash, std::equal_to<>> m_byName;
};

}  // namespace tarvix::core
