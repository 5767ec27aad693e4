// EngineWorldWrappers: registration functions of the engine classes added for the upper layers.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// The random source (EngineQueryWrappers.cpp).
void regRandom(lua_State* L);

// Rectangles, cameras, rays, colliders, ray casts and renderers (EngineWorldWrappers.cpp).
void regRectTransform(lua_State* L);
void regRay(lua_State* L);
void regRaycastHit(lua_State* L);
void regCamera(lua_State* L);
void regCollider(lua_State* L);
void regBoxCollider(lua_State* L);
void regSphereCollider(lua_State* L);
void regPhysics(lua_State* L);
void regRenderer(lua_State* L);

}  // namespace tarvix::bridge
