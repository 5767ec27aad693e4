// MemberDecl: declares a component's public properties in its type's member table, the table that
// templates and cloning read.
#pragma once

#include <string>
#include <type_traits>

#include "platform/core/Boxed.hpp"
#include "platform/core/Members.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::engine::detail {

template <class V>
core::Var ToVar(const V& value) {
    if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        return core::Var(value);
    } else if constexpr (std::is_enum_v<V>) {
        return core::Var::Enum(core::TypeOf<V>(), static_cast<int64_t>(value));
    } else if constexpr (requires { typename V::element_type; }) {
        return core::Var(core::Ref<core::Object>(value.get()));
    } else {
        return core::Var(core::Ref<core::Object>(core::Box(value)));
    }
}

template <class V>
V FromVar(const core::Var& value) {
    if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string> || std::is_enum_v<V> ||
                  requires { typename V::element_type; }) {
        return value.Get<V>();
    } else {
        return value.Get<core::Ref<core::Boxed<V>>>()->Value();
    }
}

template <class V>
const core::Type& MemberType() {
    if constexpr (requires { typename V::element_type; }) {
        return V::element_type::StaticType();
    } else {
        return core::TypeOf<V>();
    }
}

// Adds public instance properties to T's member table:
//   MemberDecl<Camera>().Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView);
template <class T>
class MemberDecl {
public:
    MemberDecl() : m_members(const_cast<core::Type&>(T::StaticType()).EditMembers()) {}

    // The getter answers the value (an object as a pointer or a Ref); the setter takes the value
    // (an object as a Ref).
    template <class G, class S>
    MemberDecl& Property(const char* name, G getter, S setter) {
        using Got = std::remove_cvref_t<decltype((std::declval<const T&>().*getter)())>;
        using V = std::conditional_t<std::is_pointer_v<Got>, core::Ref<std::remove_pointer_t<Got>>, Got>;
        m_members.Add(
            {.name = name,
             .kind = core::MemberKind::Property,
             .type = &MemberType<V>(),
             .get = [getter](core::Object* self) { return ToVar<V>(V((static_cast<T*>(self)->*getter)())); },
             .set = [setter](
                        core::Object* self,
                        const core::Var& value) { (static_cast<T*>(self)->*setter)(FromVar<V>(value)); }});
        return *this;
    }

private:
    core::MemberTable& m_members;
};

}  // namespace tarvix::engine::detail
