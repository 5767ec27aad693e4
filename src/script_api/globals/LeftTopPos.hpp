// LeftTopPos: the global function GetLeftTopPos, a UI rectangle's top-left corner on the screen.
#pragma once

#include <lua.hpp>

namespace tarvix::script_api {

class LeftTopPos {
public:
    LeftTopPos() = delete;

    // GetLeftTopPos(rect) -> x, y: the rectangle's second world corner (bottom-left, top-left,
    // top-right, bottom-right) through the UI camera to the screen; nothing for an argument that is
    // no live UI rectangle, or while the scene has no UI camera.
    static int GetLeftTopPos(lua_State* L);
};

}  // namespace tarvix::script_api
