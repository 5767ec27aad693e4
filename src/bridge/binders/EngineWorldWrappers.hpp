// EngineWorldWrappers: registration functions of the engine classes added for the upper layers.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// The random source and the layer names (EngineQueryWrappers.cpp).
void regRandom(lua_State* L);
void regLayerNames(lua_State* L);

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
void regSpriteRenderer(lua_State* L);

// The navigation agent (EngineNavigationWrappers.cpp).
void regNavAgent(lua_State* L);

// Scenes, their loads and asynchronous operations (EngineSceneLoadWrappers.cpp).
void regScene(lua_State* L);
void regAsyncOperation(lua_State* L);
void regSceneManager(lua_State* L);

// Asset objects and built-in resources (EngineAssetWrappers.cpp); the list of sprites fills its slot
// of the framework list.
void regTexture(lua_State* L);
void regTexture2D(lua_State* L);
void regSprite(lua_State* L);
void regTextAsset(lua_State* L);
void regFont(lua_State* L);
void regMaterial(lua_State* L);
void regAudioClip(lua_State* L);
void regAnimationClip(lua_State* L);
void regObjectTemplate(lua_State* L);
void regAssetBundle(lua_State* L);
void regResources(lua_State* L);
void regListSprite(lua_State* L);

// The cache switch, clipboard, ping, render textures, legacy animation and audio sources
// (EngineStateWrappers.cpp); the clipboard fills its slot of the framework list.
void regCaching(lua_State* L);
void regGuiUtility(lua_State* L);
void regPing(lua_State* L);
void regRenderTexture(lua_State* L);
void regAnimation(lua_State* L);
void regAudioSource(lua_State* L);

// Shaders with the global shader store and its write log, meshes, mesh filters, mesh renderers and
// lights (EngineRenderWrappers.cpp).
void regShader(lua_State* L);
void regMesh(lua_State* L);
void regMeshFilter(lua_State* L);
void regMeshRenderer(lua_State* L);
void regLight(lua_State* L);

}  // namespace tarvix::bridge
