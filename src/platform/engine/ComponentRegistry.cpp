/*
 * Keeps a process-wide table pairing each registered component type with the factory that makes
 * it. Register fills the table, Create looks a type up by address and runs its factory, and
 * FindType turns a name into a type that can be passed to Create.
 */
#include "platform/engine/ComponentRegistry.hpp"

#include <vector>

#include "platform/engine/Component.hpp"

namespace tarvix::engine {
namespace {

struct Registration {
    const core::Type* type;
    ComponentRegistry::Factory factory;
};

// Immortal: components may be made during static teardown of other modules.
std::vector<Registration>& Registrations() {
    static auto* registrations = new std::vector<Registration>();
    return *registrations;
}

Registration* Find(const core::Type& type) {
    for (Registration& registration : Registrations()) {
        if (registration.type == &type) return &registration;
    }
    return nullptr;
}

}  // namespace

void ComponentRegistry::Register(const core::Type& type, Factory factory) {
    if (Registration* existing = Find(type)) {
        // Replacing in place keeps the type's position, which decides which type wins a short-name
        // lookup.
        existing->factory = std::move(factory);
        return;
    }
    Registrations().push_back({&type, std::move(factory)});
}

core::Ref<Component> ComponentRegistry::Create(const core::Type& type) {
    Registration* registration = Find(type);
    return registration ? registration->factory() : nullptr;
}

const core::Type* ComponentRegistry::FindType(std::string_view name) {
    for (const Registration& registration : Registrations()) {
        if (registration.type->FullName() == name) return registration.type;
    }
    // Runs only after no full name matched, so a full-name match late in the table beats an
    // earlier short-name match.
    for (const Registration& registration : Registrations()) {
        if (registration.type->Name() == name) return registration.type;
    }
    return nullptr;
}

}  // namespace tarvix::engine
