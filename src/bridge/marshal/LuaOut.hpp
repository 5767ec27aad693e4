// LuaOut: the marker a script passes in the out positions of an overloaded member.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// Carries nothing; overload matching accepts a userdata carrying one (or nil) in an out position,
// and the bound member ignores it and answers the out value instead.
class LuaOut final : public core::Object {
    TARVIX_OBJECT(LuaOut)
};

}  // namespace tarvix::bridge
