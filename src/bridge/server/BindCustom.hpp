// BindCustom: the binder list of the framework's own classes, as fixed named slots.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "bridge/binding/BindingAttributes.hpp"

namespace tarvix::bridge {

// Every slot has its place, script name and kind for good; the bridge fills the slots of the lists
// and enumerations it knows, and each upper layer fills its classes' slots at start-up, before the
// server's init, so that no library includes one above it. Empty slots register nothing. Main
// thread only.
class BindCustom {
public:
    static constexpr LuaBinderAttribute binder{3};

    enum class Kind {
        List,         // an instance of the generic list, with constructors
        Class,        // a plain class with constructors
        Static,       // a class without instances
        Component,    // a scene component, without constructor
        Enumeration,  // a table of integer constants
    };

    struct Slot {
        std::string_view name;  // script name
        Kind kind;              // what the registration makes
        RegisterFunction reg;   // null while the slot is empty
    };

    BindCustom() = delete;

    // All slots in registration order.
    static std::span<const Slot> slots();
    // Puts `reg` into the slot of that script name; an unknown name fails with an argument failure.
    static void fill(std::string_view name, RegisterFunction reg);
    // The functions of the filled slots, in slot order.
    static std::vector<RegisterFunction> GetBindList();
    // The slot holding `reg`, or null.
    static const Slot* slotOf(RegisterFunction reg);
};

}  // namespace tarvix::bridge
