// TarvixState: the fast pushers of the common value kinds, looked up by exact type before any test.
#include "bridge/binding/TarvixVarObject.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/handles/LuaThread.hpp"
#include "bridge/marshal/LuaCSFunctionObject.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::bridge {

namespace {

// A value boxed as an object pushes the value it carries.
template <class T>
void pushPrimitive(lua_State* L, const core::Var& value) {
    if (const core::Object* boxed = value.AsObject())
        TarvixObject::pushValue(L, static_cast<const core::Boxed<T>*>(boxed)->Value());
    else
        TarvixObject::pushValue(L, value.Get<T>());
}

void pushHandle(lua_State* L, const core::Var& value) { static_cast<TarvixVar*>(value.AsObject())->push(L); }

// Called with the function object's userdata (upvalue 1) in front of the script's arguments, as its
// "__call" is.
int callFunctionObject(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    return TarvixVarObject::methodWrapper(L);
}

// A C closure over the object's cached userdata, so the function keeps the object alive.
void pushFunctionObject(lua_State* L, const core::Var& value) {
    TarvixObject::pushObject(L, value.AsObject());
    lua_pushcclosure(L, &callFunctionObject, 1);
    TarvixState::get(L)->wrapChecked(L);
}

template <class T>
void pushValueTable(lua_State* L, const core::Var& value) {
    TarvixObject::pushValue(L, static_cast<core::Boxed<T>*>(value.AsObject())->Value());
}

template <class... T>
void regPrimitives(TarvixState& state) {
    (state.regPushVar(core::TypeOf<T>(), &pushPrimitive<T>), ...);
}

template <class... T>
void regValueTables(TarvixState& state) {
    (state.regPushVar(core::TypeOf<T>(), &pushValueTable<T>), ...);
}

}  // namespace

void TarvixState::fillFastPushers() {
    regPrimitives<float, double, int32_t, uint32_t, int16_t, uint16_t, int8_t, uint8_t, int64_t, uint64_t,
                  std::string, bool>(*this);
    for (const core::Type* handle :
         {&LuaTable::StaticType(), &LuaFunction::StaticType(), &LuaThread::StaticType()})
        regPushVar(*handle, &pushHandle);
    regPushVar(LuaCSFunctionObject::StaticType(), &pushFunctionObject);
    regValueTables<core::Vector2, core::Vector3, core::Vector4, core::Quaternion, core::Color>(*this);
}

}  // namespace tarvix::bridge
