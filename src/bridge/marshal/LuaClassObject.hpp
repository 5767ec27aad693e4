// LuaClassObject: stands for a class itself when pushed to a script.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// The reflection fallback resolves the members of a LuaClassObject against the static members of
// `cls` rather than against its own type.
class LuaClassObject final : public core::Object {
    TARVIX_OBJECT(LuaClassObject)

public:
    explicit LuaClassObject(const core::Type& type) : cls(&type) {}

    const core::Type* GetClsType() const { return cls; }

    const core::Type* cls;  // the class this object stands for
};

}  // namespace tarvix::bridge
