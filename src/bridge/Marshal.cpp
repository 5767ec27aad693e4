// Marshal: the overload tests shared by the per-kind traits.
#include "bridge/Marshal.hpp"

namespace tarvix::bridge::detail {

namespace {

// A userdata fits when the object it carries is, derives from or implements `type`; one that
// carries no object fails the call.
bool userdataFits(lua_State* L, int pos, const core::Type& type) {
    core::Object* object = TarvixObject::checkObj(L, pos);
    if (!object)
        throw core::Exception(core::ExceptionKind::NullReference,
                              "arg " + std::to_string(pos) + " carries no object");
    return object->GetType().Is(type);
}

}  // namespace

bool matchValueRecord(lua_State* L, int pos, const core::Type& type) {
    switch (lua_type(L, pos)) {
        case LUA_TTABLE: return luaS_checkluatype(L, pos, type.Name().c_str()) != 0;
        case LUA_TUSERDATA: return userdataFits(L, pos, type);
        default: return false;
    }
}

bool matchObject(lua_State* L, int pos, const core::Type& type) {
    switch (lua_type(L, pos)) {
        case LUA_TNIL: return true;
        case LUA_TTABLE: return luaS_subclassof(L, pos, type.Name().c_str()) == 1;
        case LUA_TUSERDATA: return userdataFits(L, pos, type);
        default: return false;
    }
}

}  // namespace tarvix::bridge::detail
