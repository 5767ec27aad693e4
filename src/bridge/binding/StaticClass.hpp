// StaticClass: the run-time type of a script class without instances (static engine classes, libraries);
// StatelessClass: the same for a class whose script objects carry no state of their own.
#pragma once

#include <string>

#include "bridge/binding/detail/FixedName.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

namespace detail {
// The type of that full name, registered on first use.
template <FixedName FullName>
const core::Type& namedType() {
    static const core::Type& type =
        core::TypeRegistry::Instance().FindOrRegister({.fullName = std::string(FullName.view())});
    return type;
}
}  // namespace detail

// Gives ClassBinder and the type tables a type to register a class of static members under; the
// type is registered under the full name on first use and is never instantiated.
template <detail::FixedName FullName>
class StaticClass final : public core::Object {
public:
    StaticClass() = delete;

    static const core::Type& StaticType() { return detail::namedType<FullName>(); }
    const core::Type& GetType() const override { return StaticType(); }
};

// A class of static members that scripts may still construct (constructor<&construct<...>>()):
// its objects hold nothing and reach only the base object's members.
template <detail::FixedName FullName>
class StatelessClass final : public core::Object {
public:
    StatelessClass() = default;

    static const core::Type& StaticType() { return detail::namedType<FullName>(); }
    const core::Type& GetType() const override { return StaticType(); }
};

}  // namespace tarvix::bridge
