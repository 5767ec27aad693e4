// EngineWrappers: the registration functions of the engine types, each under its dotted name.
#pragma once

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"

namespace tarvix::bridge {

// Scene objects, components, routines and their waits (EngineSceneWrappers.cpp).
void regEngineObject(lua_State* L);
void regGameObject(lua_State* L);
void regComponent(lua_State* L);
void regBehaviour(lua_State* L);
void regScriptBehaviour(lua_State* L);
void regTransform(lua_State* L);
void regCoroutine(lua_State* L);
void regWaitForSeconds(lua_State* L);
void regWaitForSecondsRealtime(lua_State* L);
void regWaitForEndOfFrame(lua_State* L);

// The static engine classes (EngineServiceWrappers.cpp).
void regTime(lua_State* L);
void regApplication(lua_State* L);
void regScreen(lua_State* L);
void regInput(lua_State* L);
void regEngineLog(lua_State* L);
void regSettingsStore(lua_State* L);

// The value types (EngineValueWrappers.cpp). The five that the value-type script implements keep
// only their constructor here; the script's classes replace them and keep them as "__raw".
void regVector2(lua_State* L);
void regVector3(lua_State* L);
void regVector4(lua_State* L);
void regQuaternion(lua_State* L);
void regColor(lua_State* L);
void regColor32(lua_State* L);
void regRect(lua_State* L);

// An engine enumeration under its full name.
template <class E>
void regEngineEnum(lua_State* L) {
    bindEnum<E>(L, core::TypeOf<E>().FullName());
}

}  // namespace tarvix::bridge
