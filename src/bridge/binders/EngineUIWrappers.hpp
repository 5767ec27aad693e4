// EngineUIWrappers: registration functions of the UI toolkit's classes, each under its dotted name.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// Each function here opens a ClassBinder on the given Lua state, adds the members of one class and
// closes it with end(), so one call registers one class.
void regCanvas(lua_State* L);
void regCanvasScaler(lua_State* L);
void regGraphic(lua_State* L);
void regMaskableGraphic(lua_State* L);
void regImage(lua_State* L);
void regRawImage(lua_State* L);
void regText(lua_State* L);
void regMask(lua_State* L);
void regRectMask(lua_State* L);
void regMeshEffect(lua_State* L);
void regShadowEffect(lua_State* L);
void regSelectable(lua_State* L);
void regButton(lua_State* L);
void regSlider(lua_State* L);
void regPointerEventData(lua_State* L);
void regEventSystem(lua_State* L);
void regRectTransformUtility(lua_State* L);
void regScrollRect(lua_State* L);
void regPointerDriver(lua_State* L);
// This and the three functions after it register a class with no members of its own.
void regInputField(lua_State* L);
void regScrollbar(lua_State* L);
void regContentSizeFitter(lua_State* L);
void regToggleGroup(lua_State* L);

}  // namespace tarvix::bridge
