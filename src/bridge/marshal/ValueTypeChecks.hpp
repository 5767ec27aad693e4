// ValueTypeChecks: boxed value records passed back from scripts, read as the record they carry.
#pragma once

#include <lua.hpp>

#include <vector>

#include "bridge/marshal/TarvixObject.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace detail {
// Null-reference failure for an argument that carries no object.
[[noreturn]] void throwNoValueRecord(int pos);
}  // namespace detail

// A copy of the boxed T carried by the userdata at `pos`. No object (nil, a table, a number, a
// released id) is a null-reference failure; an object of another exact type a cast failure.
template <class T>
bool checkValueType(lua_State* L, int pos, T& out) {
    core::Object* object = TarvixObject::checkObj(L, pos);
    if (!object) detail::throwNoValueRecord(pos);
    const core::Type& type = core::Boxed<T>::StaticType();
    if (&object->GetType() != &type) throw core::Exception::InvalidCast(object->GetType(), type);
    out = static_cast<const core::Boxed<T>*>(object)->Value();
    return true;
}

// One element per argument from `pos` to the top, each read by checkValueType.
template <class T>
bool checkValueParams(lua_State* L, int pos, std::vector<T>& out) {
    const int count = lua_gettop(L) - pos + 1;
    out.assign(count > 0 ? count : 0, T{});
    for (int i = 0; i < count; ++i) checkValueType(L, pos + i, out[i]);
    return true;
}

}  // namespace tarvix::bridge
