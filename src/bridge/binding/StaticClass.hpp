// StaticClass: the run-time type of a script class without instances (static engine classes, libraries).
#pragma once

#include <string>

#include "bridge/binding/detail/FixedName.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// Gives ClassBinder and the type tables a type to register a class of static members under; the
// type is registered under the full name on first use and is never instantiated.
template <detail::FixedName FullName>
class StaticClass final : public core::Object {
public:
    StaticClass() = delete;

    static const core::Type& StaticType() {
        static const core::Type& type =
            core::TypeRegistry::Instance().FindOrRegister({.fullName = std::string(FullName.view())});
        return type;
    }
    const core::Type& GetType() const override { return StaticType(); }
};

}  // namespace tarvix::bridge
