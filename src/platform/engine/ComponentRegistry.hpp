// ComponentRegistry: factories of component types, so scripts and templates add components by name.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class Component;

// Registration happens at start-up on the main thread.
class ComponentRegistry {
public:
    using Factory = std::function<core::Ref<Component>()>;

    ComponentRegistry() = delete;

    // Registers or replaces the factory of a component type.
    static void Register(const core::Type& type, Factory factory);
    template <class T>
    static void Register() {
        Register(T::StaticType(), [] { return core::Ref<Component>(core::MakeRef<T>()); });
    }

    // A new unattached component, or null when the type has no factory.
    static core::Ref<Component> Create(const core::Type& type);
    // The registered type of this full name, else the first registered of this short name; or null.
    static const core::Type* FindType(std::string_view name);
};

}  // namespace tarvix::engine
