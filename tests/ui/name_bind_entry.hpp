// One view name binding entry, as a scene would author it.
#pragma once

#include <string>

#include "ui/components/UINameBind.hpp"

namespace tarvix::ui::testing {

inline core::Ref<UIData> Entry(const std::string& name, engine::Component* component, EComponentType type) {
    auto entry = core::MakeRef<UIData>();
    entry->name = name;
    entry->ComponentObj = core::Ref<engine::Component>(component);
    entry->_comType = type;
    return entry;
}

}  // namespace tarvix::ui::testing
